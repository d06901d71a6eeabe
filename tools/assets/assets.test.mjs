// Checks of the asset build scripts: icon resolution and SVG output, and the sound tables'
// checks. Run with `node --test tools/assets/assets.test.mjs` (CTest does).

import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { iconReferences, resolveIcon, iconSvg } from './icons.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

const set = {
  width: 32,
  height: 32,
  icons: {
    square: { body: '<path d="M0 0h32v32z"/>' },
    tall: { body: '<path/>', height: 40 },
    wide: { body: '<path/>', width: 24, height: 16 },
  },
  aliases: {
    mirrored: { parent: 'square', hFlip: true },
    unmirrored: { parent: 'mirrored', hFlip: true },
    upsideDown: { parent: 'mirrored', vFlip: true },
    flipped: { parent: 'square', vFlip: true },
    turned: { parent: 'wide', rotate: 1 },
    narrower: { parent: 'square', width: 20 },
    loop: { parent: 'loop2' },
    loop2: { parent: 'loop' },
    orphan: { parent: 'nothing' },
  },
};

const open = (w, h, box) =>
  `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${w}" height="${h}" viewBox="${box}">`;

for (const [name, expected] of [
  ['square', `${open(32, 32, '0 0 32 32')}<path d="M0 0h32v32z"/></svg>\n`],
  ['tall', `${open(32, 40, '0 0 32 40')}<path/></svg>\n`],
  ['mirrored', `${open(32, 32, '0 0 32 32')}<g transform="translate(32 0) scale(-1 1)"><path d="M0 0h32v32z"/></g></svg>\n`],
  ['unmirrored', `${open(32, 32, '0 0 32 32')}<path d="M0 0h32v32z"/></svg>\n`],
  ['upsideDown', `${open(32, 32, '0 0 32 32')}<g transform="rotate(180 16 16)"><path d="M0 0h32v32z"/></g></svg>\n`],
  ['flipped', `${open(32, 32, '0 0 32 32')}<g transform="translate(0 32) scale(1 -1)"><path d="M0 0h32v32z"/></g></svg>\n`],
  ['turned', `${open(16, 24, '0 0 16 24')}<g transform="rotate(90 8 8)"><path/></g></svg>\n`],
  ['narrower', `${open(20, 32, '0 0 20 32')}<path d="M0 0h32v32z"/></svg>\n`],
]) {
  test(`icon ${name} becomes a standalone SVG with its box and transform`, () => {
    assert.equal(iconSvg(resolveIcon(set, name)), expected);
  });
}

for (const name of ['missing', 'orphan', 'loop']) {
  test(`icon ${name} does not resolve`, () => assert.equal(resolveIcon(set, name), null));
}

test('icon references are found at any depth, each with its first place', () => {
  const library = {
    classes: {
      A: { frames: [[{ icon: 'noto:snowflake' }], [{ svg: 'a.svg' }, { icon: 'noto:sun' }]] },
      B: { languageFrames: [{ icon: 'noto:snowflake' }], children: [{ name: 'icon', icon: 3 }] },
    },
  };
  assert.deepEqual([...iconReferences(library, '', new Map())], [
    ['noto:snowflake', 'classes.A.frames[0][0].icon'],
    ['noto:sun', 'classes.A.frames[1][1].icon'],
  ]);
});

// Runs tables.mjs over the given tables; returns its exit status, message and the files made.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'daytiles-tables-'));
after(() => fs.rmSync(scratch, { recursive: true, force: true }));
function tables(narration, effects) {
  const dir = fs.mkdtempSync(path.join(scratch, 'case-'));
  fs.writeFileSync(path.join(dir, 'narration.tsv'), narration);
  fs.writeFileSync(path.join(dir, 'effects.tsv'), effects);
  const run = spawnSync(process.execPath,
    [path.join(here, 'tables.mjs'), '--assets', dir, '--out', path.join(dir, 'out')], { encoding: 'utf8' });
  const read = (file) => fs.readFileSync(path.join(dir, 'out', file), 'utf8');
  return { status: run.status, message: run.stderr, read };
}

const N = 'asset\tvoice\twords\n';
const E = 'asset\tsox\n';

test('rows become one file per sound; Arabic arrives intact and the voice is espeak-ng\'s', () => {
  const run = tables(`${N}AR_ARABI\tar\tعَرَبِي\nFR_Language\tfr\tFrançais\r\n\n`, `${E}Tick\tsynth 0.03 pluck 2200\n`);
  assert.equal(run.status, 0, run.message);
  assert.equal(run.read('rows/AR_ARABI.txt'), 'ar\nعَرَبِي\n');
  assert.equal(run.read('rows/FR_Language.txt'), 'fr-fr\nFrançais\n');
  assert.equal(run.read('rows/Tick.txt'), 'synth 0.03 pluck 2200\n');
  assert.equal(run.read('sounds.cmake'),
    'set(DAYTILES_NARRATION_SOUNDS AR_ARABI FR_Language)\nset(DAYTILES_EFFECT_SOUNDS Tick)\n');
});

test('a doubling mark comes before its vowel, the order espeak-ng reads', () => {
  // Typed with the vowel first (the canonical order) and with the shadda first: both give the
  // shadda first, so the vowel of the doubled letter is spoken.
  const run = tables(`${N}AR_A\tar\t\u0645\u064f\u0639\u064e\u0644\u0650\u0651\u0645\nAR_B\tar\t\u0645\u064f\u0639\u064e\u0644\u0651\u0650\u0645\n`, E);
  assert.equal(run.status, 0, run.message);
  for (const row of ['rows/AR_A.txt', 'rows/AR_B.txt']) {
    assert.equal(run.read(row), 'ar\n\u0645\u064f\u0639\u064e\u0644\u0651\u0650\u0645\n');
  }
});

for (const [what, narration, effects, message] of [
  ['a wrong header', 'asset\twords\n', E, 'header'],
  ['a missing cell', `${N}EN_Day\ten\n`, E, 'expected 3'],
  ['an unknown voice', `${N}DE_Tag\tde\tTag\n`, E, 'voice "de"'],
  ['a name that is no identifier', `${N}EN Day\ten\tday\n`, E, 'not a sound name'],
  ['no words', `${N}EN_Day\ten\t \n`, E, 'no words'],
  ['a name in both tables', `${N}Tick\ten\ttick\n`, `${E}Tick\tsynth 0.1 sine 300\n`, 'already defined'],
  ['quoted sox arguments', N, `${E}Tick\tsynth 0.1 sine "300"\n`, 'quotes'],
]) {
  test(`a table with ${what} stops the build`, () => {
    const run = tables(narration, effects);
    assert.equal(run.status, 1);
    assert.match(run.message, new RegExp(message));
  });
}
