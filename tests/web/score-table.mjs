// Score files as the game writes them: "NAME|SCORE" entries, each byte scrambled with the
// score key, lines ended by CR LF.

const scoreKey = 0xa7;

export function scoreFile(entries) {
  const bytes = [];
  for (const entry of entries) {
    for (const c of Buffer.from(entry, 'latin1')) bytes.push(c ^ scoreKey);
    bytes.push(13, 10);
  }
  return Buffer.from(bytes);
}

export function scoreEntries(file) {
  return Buffer.from(file).toString('latin1').split('\r\n').filter((line) => line)
    .map((line) => Buffer.from([...Buffer.from(line, 'latin1')].map((c) => c ^ scoreKey)).toString('latin1'));
}

// A table whose last place any finished game takes, even one that scored nothing.
export function lowScoreTable() {
  return scoreFile(['ORVANTA|50000', 'EMBER|40000', 'BUBBLES|30000', 'MOSS|20000', 'PEBBLE|10000', 'NOVA|5000',
    'FERN|500', 'ASH|50', 'DUST|5', 'NOBODY|-1']);
}

// The browser's storage holding a player's file, as the page keeps it.
export function storageOf(name, bytes) {
  return { [`orvanta:${name}`]: Buffer.from(bytes).toString('latin1') };
}
