// SPDX-License-Identifier: MIT
// A second reading of a CycloneDX SBOM against the published JSON schema of its version, by a
// validator of its own (@exodus/schemasafe), which shares no code with CycloneDX's library and the
// validator that library uses: the schema files are the published ones that CycloneDX's library
// ships, read here by this validator alone. Both are installed into node_modules from
// package-lock.json, and looked for as packaging/sbom_validate.mjs looks for them:
//   node sbom_schema_check.mjs FILE
// Exit status 0 when the document is valid; 1, with the first reasons, when it is not or cannot
// be read; 77 when the validator or the schemas are not installed.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';

const modules = process.env.BRACKET_REPORT_NODE_MODULES;
const require = createRequire(modules ? join(dirname(modules), 'sbom_schema_check.cjs') : import.meta.url);
let validator;
let schemaFolder;
try {
  ({ validator } = require('@exodus/schemasafe'));
  schemaFolder = join(dirname(require.resolve('@cyclonedx/cyclonedx-library/package.json')), 'res', 'schema');
} catch (error) {
  console.error(`@exodus/schemasafe or CycloneDX's schemas are not installed (tools/install_packages installs them): ${error.message}`);
  process.exit(77);
}

// The two formats of the schema that the validator does not know, read from their RFCs: an IRI
// reference (RFC 3987) holds no space, control character or character that RFC 3986 excludes; an
// internationalised address (RFC 6531) is a local part, "@" and a domain, neither empty.
const formats = {
  'iri-reference': (text) => !/[\u0000-\u0020\u007f-\u009f<>"{}|\\^`]/u.test(text),
  'idn-email': (text) => /^[^\s@]+@[^\s@.]+(\.[^\s@.]+)*$/u.test(text),
};

const file = process.argv[2];
try {
  const document = JSON.parse(readFileSync(file, 'utf8'));
  const version = document.specVersion;
  if (typeof version !== 'string' || !/^1\.[0-9]+$/.test(version)) {
    throw new Error(`specVersion ${JSON.stringify(version)} is no CycloneDX version`);
  }
  const read = (name) => JSON.parse(readFileSync(join(schemaFolder, name), 'utf8'));
  const schema = read(`bom-${version}.SNAPSHOT.schema.json`);
  // The schema names the others by their file names, relative to its own address.
  const base = new URL(schema.$id);
  const schemas = new Map();
  for (const name of ['spdx.SNAPSHOT.schema.json', 'jsf-0.82.SNAPSHOT.schema.json',
                      'cryptography-defs.SNAPSHOT.schema.json']) {
    try {
      const other = read(name);
      delete other.$id;
      schemas.set(new URL(name, base).href, other);
    } catch {
      // An older version's schema names fewer of them.
    }
  }
  // The schema is draft-07's, where the words beside a "$ref" are not read, and its "meta:"
  // keywords describe values for people: this validator, which otherwise refuses what it does not
  // read, is told so (allowUnusedKeywords).
  const validate = validator(schema, { schemas, formats, includeErrors: true, allErrors: true,
                                       allowUnusedKeywords: true, isJSON: true });
  if (!validate(document)) {
    console.error(`${file} is not a valid CycloneDX ${version} document by @exodus/schemasafe:`);
    for (const error of validate.errors.slice(0, 20)) {
      console.error(`  ${error.instanceLocation}: fails ${error.keywordLocation}`);
    }
    process.exit(1);
  }
  console.log(`${file}: valid CycloneDX ${version} by @exodus/schemasafe`);
} catch (error) {
  console.error(`${file}: ${error.message}`);
  process.exit(1);
}
