// Small helpers shared by the asset build scripts.

import fs from 'node:fs';
import path from 'node:path';

// Stops the build with a message that says which file and what is wrong.
export function fail(message) {
  process.stderr.write(`daytiles assets: ${message}\n`);
  process.exit(1);
}

// "--name value" pairs; every name in `required` must be given.
export function parseArgs(argv, required) {
  const args = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) fail(`bad arguments: ${argv.join(' ')}`);
    args[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of required) if (!(name in args)) fail(`missing --${name}`);
  return args;
}

// Writes only when the content differs, so that files the build depends on keep their
// timestamps and nothing downstream is remade for nothing. Returns whether it wrote.
export function writeIfChanged(file, content) {
  const bytes = Buffer.isBuffer(content) ? content : Buffer.from(content, 'utf8');
  if (fs.existsSync(file) && fs.readFileSync(file).equals(bytes)) return false;
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const temp = `${file}.tmp-${process.pid}`;
  fs.writeFileSync(temp, bytes);
  fs.renameSync(temp, file);
  return true;
}
