// Reads assets/narration.tsv and assets/effects.tsv at configure time, checks them, and writes
// one small file per sound (the espeak-ng voice and words, or the sox arguments) so that each
// WAV has its own build step and is remade only when its own row changes. Also writes
// sounds.cmake, the list of sound names for the build.
//
//   node tables.mjs --assets <assets dir> --out <dir>

import fs from 'node:fs';
import path from 'node:path';
import { parseArgs, writeIfChanged, fail } from './common.mjs';

// The espeak-ng voice for each language of the table. Lebanese is written in Arabic script
// and read by the Arabic voice, so the table never names it.
const VOICES = { fr: 'fr-fr', en: 'en-us', ar: 'ar' };
const NAME = /^[A-Za-z][A-Za-z0-9_]*$/;

function readTable(file, header) {
  if (!fs.existsSync(file)) fail(`${file} is missing`);
  const lines = fs.readFileSync(file, 'utf8').replace(/^\uFEFF/, '').split(/\r?\n/);
  if (lines[0] !== header.join('\t')) {
    fail(`${file}:1: the header must be "${header.join('\\t')}", found "${lines[0]}"`);
  }
  const rows = [];
  lines.slice(1).forEach((line, i) => {
    if (line.trim() === '') return;
    const where = `${file}:${i + 2}`;
    const cells = line.split('\t');
    if (cells.length !== header.length) {
      fail(`${where}: expected ${header.length} tab-separated cells, found ${cells.length}`);
    }
    rows.push({ where, cells: cells.map((c) => c.trim()) });
  });
  return rows;
}

const args = parseArgs(process.argv.slice(2), ['assets', 'out']);
const rowsDir = path.join(args.out, 'rows');
fs.mkdirSync(rowsDir, { recursive: true });

const seen = new Map();
function claim(asset, where) {
  if (!NAME.test(asset)) fail(`${where}: "${asset}" is not a sound name (letters, digits, _)`);
  if (seen.has(asset)) fail(`${where}: ${asset} is already defined at ${seen.get(asset)}`);
  seen.set(asset, where);
}

// Canonical order puts a short vowel before the doubling mark (shadda), but espeak-ng reads a
// vowel only when it follows the shadda: put the shadda first again.
function speakable(words) {
  return words.normalize('NFC').replace(/([\u064B-\u0650\u0652])\u0651/g, '\u0651$1');
}

const narration = [];
for (const { where, cells: [asset, voice, words] } of readTable(
  path.join(args.assets, 'narration.tsv'), ['asset', 'voice', 'words'])) {
  claim(asset, where);
  if (!(voice in VOICES)) fail(`${where}: voice "${voice}" is not one of ${Object.keys(VOICES).join(', ')}`);
  if (words === '') fail(`${where}: ${asset} has no words`);
  writeIfChanged(path.join(rowsDir, `${asset}.txt`), `${VOICES[voice]}\n${speakable(words)}\n`);
  narration.push(asset);
}

const effects = [];
for (const { where, cells: [asset, sox] } of readTable(
  path.join(args.assets, 'effects.tsv'), ['asset', 'sox'])) {
  claim(asset, where);
  if (sox === '') fail(`${where}: ${asset} has no sox arguments`);
  if (/["'`$\\]/.test(sox)) fail(`${where}: sox arguments are split on spaces; quotes, $ and \\ are not read`);
  writeIfChanged(path.join(rowsDir, `${asset}.txt`), `${sox}\n`);
  effects.push(asset);
}

// Rows removed from the tables leave no stale files behind.
for (const file of fs.readdirSync(rowsDir)) {
  if (file.endsWith('.txt') && !seen.has(file.slice(0, -4))) fs.rmSync(path.join(rowsDir, file));
}

writeIfChanged(path.join(args.out, 'sounds.cmake'),
  `set(DAYTILES_NARRATION_SOUNDS ${narration.join(' ')})\n` +
  `set(DAYTILES_EFFECT_SOUNDS ${effects.join(' ')})\n`);
