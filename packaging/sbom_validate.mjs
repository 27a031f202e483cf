// SPDX-License-Identifier: MIT
// Validates a CycloneDX SBOM, in JSON, against the published schema of the version it names,
// with CycloneDX's own library, which tools/install_packages installs into node_modules at the
// root of the checkout from package-lock.json. It is looked for in the folder that
// BRACKET_REPORT_NODE_MODULES names, where that is set (a clone or an unpacked source tarball
// elsewhere than the checkout), and else as Node.js finds it from here, walking up:
//   node sbom_validate.mjs FILE
// Exit status 0 when the document is valid; 1, with the first reasons, when it is not or cannot
// be read; 77 when the library is not installed.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';

const modules = process.env.BRACKET_REPORT_NODE_MODULES;
const require = createRequire(modules ? join(dirname(modules), 'sbom_validate.cjs') : import.meta.url);
let cyclonedx;
try {
  cyclonedx = require('@cyclonedx/cyclonedx-library');
} catch (error) {
  console.error(`@cyclonedx/cyclonedx-library is not installed (tools/install_packages installs it): ${error.message}`);
  process.exit(77);
}
// The library's table of CycloneDX versions, and its validators.
const { Spec: formats, Validation } = cyclonedx;

const file = process.argv[2];
try {
  const text = readFileSync(file, 'utf8');
  const version = JSON.parse(text).specVersion;
  if (!Object.values(formats.Version).includes(version)) {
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
