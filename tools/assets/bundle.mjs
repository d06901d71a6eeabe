// Build step that gathers what goes into the app's resource:
//  - every picture that the library files (assets/library/*.json) name as "icon": "<set>:<name>", taken from the
//    installed icon set and written as a standalone SVG to icons/<set>/<name>.svg;
//  - the licence of each picture set, to licenses/<set>.txt;
//  - assets.qrc, listing those and the fixed entries of the manifest (alias<TAB>file per line).
//
//   node bundle.mjs --library <file.json,file.json,...> --manifest <static.tsv> --modules <node_modules>
//                   --out <dir>

import fs from 'node:fs';
import path from 'node:path';
import { parseArgs, writeIfChanged, fail } from './common.mjs';
import { iconReferences, resolveIcon, iconSvg, nearNames } from './icons.mjs';

const SETS = ['fluent-emoji-flat', 'noto', 'circle-flags'];

const args = parseArgs(process.argv.slice(2), ['library', 'manifest', 'modules', 'out']);

function readJson(file, what) {
  if (!fs.existsSync(file)) {
    fail(`${file} is missing${what ? ` (${what})` : ''}`);
  }
  try {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (error) {
    fail(`${file} is not valid JSON: ${error.message}`);
  }
}

const sets = new Map();
function iconSet(prefix) {
  if (!sets.has(prefix)) {
    const dir = path.join(args.modules, '@iconify-json', prefix);
    const hint = 'run scripts/install-deps to install the picture sets';
    sets.set(prefix, {
      icons: readJson(path.join(dir, 'icons.json'), hint),
      info: readJson(path.join(dir, 'info.json'), hint),
      pkg: readJson(path.join(dir, 'package.json'), hint),
    });
  }
  return sets.get(prefix);
}

const MIT = (holder) => `MIT License

Copyright (c) ${holder}

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.
`;

function licenceText(prefix) {
  const { info, pkg } = iconSet(prefix);
  const licence = info.license ?? {};
  const author = info.author ?? {};
  let text;
  if (licence.spdx === 'MIT') {
    text = MIT(author.name ?? info.name);
  } else if (licence.spdx === 'Apache-2.0' && fs.existsSync('/usr/share/common-licenses/Apache-2.0')) {
    text = fs.readFileSync('/usr/share/common-licenses/Apache-2.0', 'utf8');
  } else {
    text = `The full licence text is at ${licence.url ?? 'the address above'}.\n`;
  }
  return `${info.name} by ${author.name ?? 'unknown'}${author.url ? ` (${author.url})` : ''}
Licence: ${licence.title ?? 'unknown'}${licence.spdx ? ` (SPDX ${licence.spdx})` : ''}${licence.url ? `, ${licence.url}` : ''}
Package: ${pkg.name} ${pkg.version}

DayTiles shows pictures from this set on its tiles and backgrounds. They were taken from the
package's icon data when the app was built and written out as standalone SVG files; the
drawings themselves are unchanged.

${text}`;
}

const xml = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// --- icons
// The library is one JSON file per page group; their pictures are gathered together.
const references = new Map();
for (const file of args.library.split(',').filter(Boolean)) {
  iconReferences(readJson(file), path.basename(file), references);
}
const problems = [];
const entries = new Map();
const iconsDir = path.join(args.out, 'icons');
for (const [reference, where] of references) {
  const match = /^([a-z0-9-]+):([a-z0-9-]+)$/.exec(reference);
  if (!match || !SETS.includes(match[1])) {
    problems.push(`"${reference}" at ${where} is not "<set>:<name>" with a set among ${SETS.join(', ')}`);
    continue;
  }
  const [, prefix, name] = match;
  const data = iconSet(prefix).icons;
  const icon = resolveIcon(data, name);
  if (!icon) {
    const near = nearNames(data, name);
    problems.push(`icon "${reference}" at ${where} does not exist in the ${prefix} set` +
      (near.length ? `; similar names: ${near.join(', ')}` : ''));
    continue;
  }
  const file = path.join(iconsDir, prefix, `${name}.svg`);
  writeIfChanged(file, iconSvg(icon));
  entries.set(`icons/${prefix}/${name}.svg`, file);
}
if (problems.length) {
  fail(`${args.library} names pictures that cannot be found:\n  ${problems.join('\n  ')}`);
}

// Pictures no longer named leave the output folder.
if (fs.existsSync(iconsDir)) {
  const kept = new Set(entries.values());
  for (const prefix of fs.readdirSync(iconsDir)) {
    for (const file of fs.readdirSync(path.join(iconsDir, prefix))) {
      const full = path.join(iconsDir, prefix, file);
      if (!kept.has(full)) fs.rmSync(full);
    }
  }
}

// --- licences of the picture sets
for (const prefix of SETS) {
  const file = path.join(args.out, 'licenses', `${prefix}.txt`);
  writeIfChanged(file, licenceText(prefix));
  entries.set(`licenses/${prefix}.txt`, file);
}

// --- fixed entries: library, strings, art, fonts, sounds
for (const line of fs.readFileSync(args.manifest, 'utf8').split('\n')) {
  if (line === '') continue;
  const [alias, file] = line.split('\t');
  if (entries.has(alias)) fail(`two files for the resource path :/${alias}`);
  entries.set(alias, file);
}

// The resource list is rewritten on every run so that the resource compiler runs after it,
// and picks up pictures whose content changed under the same name.
// WAVs are left uncompressed: they hardly shrink, and trying takes rcc seconds per build. Fonts
// too: the app hands the font engine the resource's own bytes instead of a copy of them.
const uncompressed = (alias) => alias.endsWith('.wav') || alias.endsWith('.ttf');
const files = [...entries.keys()].sort().map((alias) =>
  `  <file${uncompressed(alias) ? ' compression-algorithm="none"' : ''} alias="${xml(alias)}">` +
  `${xml(entries.get(alias))}</file>`);
const qrc = path.join(args.out, 'assets.qrc');
fs.writeFileSync(`${qrc}.tmp`, `<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="/">\n${files.join('\n')}\n</qresource>\n</RCC>\n`);
fs.renameSync(`${qrc}.tmp`, qrc);
