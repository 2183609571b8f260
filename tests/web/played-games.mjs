// Level-1 games with points for the hall's browser tests, cut from the play bench's recording
// (bench/frames/play.txt): Esc at a frame ends it there, with none of its points before frame
// 2,642, 450 from there and 850 from 2,702. The game has finished 250 frames after the Esc
// when its score takes no place in the table, and the name entry then asks nothing.

import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { scoreFile } from './score-table.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const play = readFileSync(join(repo, 'bench', 'frames', 'play.txt'), 'utf8').split('\n')
  .filter((line) => line && line[0] !== '#');

export function gameEndedAt(frame) {
  const kept = play.filter((line) => Number(line.split(' ')[0]) < frame);
  // Every key let go first, so that the Esc is the only one held.
  for (const key of [57, 200, 203, 205]) kept.push(`${frame} key ${key} up`);
  kept.push(`${frame + 1} key 1 down`, `${frame + 2} key 1 up`);
  return kept.join('\n') + '\n';
}

// A table no score of these games takes a place in: the hall takes the name sent with it.
export function highScoreTable() {
  return scoreFile(Array.from({ length: 10 }, (_, i) => `TOP|${9000000 - i}`));
}
