// The built site's brotli and gzip copies: one of each beside every compressible file, each the
// file once decompressed, the gzip copies the same bytes in every build, and a changed file's
// copies made again by the next build.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { describe, test } from 'node:test';
import { site } from './harness.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const compressible = /\.(html|js|css|wasm|data|json|webmanifest|svg)$/;

function filesUnder(folder) {
  return readdirSync(folder, { recursive: true }).map((name) => join(folder, name)).filter((path) => statSync(path).isFile());
}

// The build's step, run again on a folder of the test's.
function compress(folder) {
  const run = spawnSync('cmake', [`-DSITE=${folder}`, '-P', join(repo, 'cmake', 'CompressSite.cmake')], { encoding: 'utf8' });
  assert.equal(run.status, 0, `the compression step failed: ${run.stderr}`);
}

describe('the compressed copies', () => {
  test('every compressible file of the site has a brotli and a gzip copy that decompress to it', () => {
    const files = filesUnder(site).filter((path) => compressible.test(path));
    for (const name of ['index.html', 'orvanta.js', 'orvanta.wasm', 'sw.js', 'hall.json', 'manifest.webmanifest']) {
      assert.ok(files.includes(join(site, name)), `the site has no ${name}`);
    }
    for (const file of files) {
      const bytes = readFileSync(file);
      const name = relative(site, file);
      assert.ok(existsSync(file + '.br') && existsSync(file + '.gz'), `${name} has no brotli or gzip copy`);
      assert.ok(brotliDecompressSync(readFileSync(file + '.br')).equals(bytes), `${name}.br is not ${name}`);
      assert.ok(gunzipSync(readFileSync(file + '.gz')).equals(bytes), `${name}.gz is not ${name}`);
    }
    // Files that compress no further have none, the game's files packed for the page among them.
    const incompressible = filesUnder(site).filter((path) => /\.(png|opus|gzip)$/.test(path));
    assert.ok(incompressible.includes(join(site, 'game', 'images', 'intro.bmp.gzip')), 'the site has no packed intro.bmp');
    for (const file of incompressible) {
      assert.ok(!existsSync(file + '.br') && !existsSync(file + '.gz'), `${relative(site, file)} has a copy`);
    }
  });

  test('the site says no hall serves it', () => {
    assert.deepEqual(JSON.parse(readFileSync(join(site, 'hall.json'), 'utf8')), { hall: false });
  });

  test('a second build gives the same gzip copies, and a changed file gets new copies while the others stay', () => {
    const copy = mkdtempSync(join(tmpdir(), 'orvanta-compressed-'));
    try {
      cpSync(site, copy, { recursive: true });
      for (const file of filesUnder(copy).filter((path) => /\.(br|gz)$/.test(path))) rmSync(file);
      compress(copy);
      for (const file of filesUnder(site).filter((path) => path.endsWith('.gz'))) {
        const name = relative(site, file);
        assert.ok(readFileSync(join(copy, name)).equals(readFileSync(file)), `${name} differs between two builds`);
      }

      const before = statSync(join(copy, 'orvanta.wasm.br')).mtimeMs;
      const css = readFileSync(join(copy, 'orvanta.css'), 'utf8') + '\n/* changed */\n';
      writeFileSync(join(copy, 'orvanta.css'), css);
      // A copy left from a file that is no longer there goes with it.
      rmSync(join(copy, 'offline.js'));
      compress(copy);
      assert.equal(brotliDecompressSync(readFileSync(join(copy, 'orvanta.css.br'))).toString(), css);
      assert.equal(gunzipSync(readFileSync(join(copy, 'orvanta.css.gz'))).toString(), css);
      assert.equal(statSync(join(copy, 'orvanta.wasm.br')).mtimeMs, before, 'an unchanged file was compressed again');
      assert.ok(!existsSync(join(copy, 'offline.js.br')) && !existsSync(join(copy, 'offline.js.gz')));
    } finally {
      rmSync(copy, { recursive: true, force: true });
    }
  });
});
