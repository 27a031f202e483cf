// SPDX-License-Identifier: MIT
// Validates a CycloneDX SBOM, in JSON, against the published schema of the version it names,
// with CycloneDX's own library (installed by tools/install_packages from package-lock.json):
//   node validate.mjs FILE
// Exit status 0 when the document is valid; 1, with the first reasons, when it is not or cannot
// be read.
import { readFileSync } from 'node:fs';
import { Spec, Validation } from '@cyclonedx/cyclonedx-library';

const file = process.argv[2];
try {
  const text = readFileSync(file, 'utf8');
  const version = JSON.parse(text).specVersion;
  if (!Object.values(Spec.Version).includes(version)) {
    throw new Error(`specVersion ${JSON.stringify(version)} is no CycloneDX version this library knows`);
  }
  const validator = new Validation.JsonStrictValidator(version);
  const errors = await validator.validate(text);
  if (errors !== null) {
    console.error(`${file} is not a valid CycloneDX ${version} document:`);
    console.error(JSON.stringify(errors, null, 2).split('\n').slice(0, 40).join('\n'));
    process.exit(1);
  }
  console.log(`${file}: valid CycloneDX ${version} (strict schema)`);
} catch (error) {
  console.error(`${file}: ${error.message}`);
  process.exit(1);
}
