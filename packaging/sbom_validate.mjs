// SPDX-License-Identifier: MIT
// Validates a CycloneDX SBOM, in JSON, against the published schema of the version it names,
// with CycloneDX's own library, which tools/install_packages installs into node_modules at the
// root of the checkout from package-lock.json (Node.js finds it from here by walking up, from the
// checkout or from a source tarball unpacked in its build folder):
//   node sbom_validate.mjs FILE
// Exit status 0 when the document is valid; 1, with the first reasons, when it is not or cannot
// be read; 77 when the library is not installed.
import { readFileSync } from 'node:fs';

let cyclonedx;
try {
  cyclonedx = await import('@cyclonedx/cyclonedx-library');
} catch (error) {
  console.error(`@cyclonedx/cyclonedx-library is not installed (tools/install_packages installs it): ${error.message}`);
  process.exit(77);
}
const { Spec, Validation } = cyclonedx;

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
