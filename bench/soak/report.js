// The soak's table and its verdict.
'use strict';

const { trendOf } = require('./trend');

/**
 * What is sampled, with the rise that still counts as flat. Memory is in MB: the resident set, its anonymous part,
 * what the allocator has taken from the system ("malloc"), what it has handed out and not got back ("in use"), and
 * the live objects of JavaScript. What the allocator keeps for later shows in the first three alone.
 */
const PROCESS = [
  { title: 'RSS', key: 'rssMb', tolerance: 2, kept: true },
  { title: 'anon', key: 'anonMb', tolerance: 2, kept: true },
  { title: 'malloc', key: 'heldMb', tolerance: 2, kept: true },
  { title: 'in use', key: 'inUseMb', tolerance: 0.5 },
  { title: 'JS', key: 'jsMb', tolerance: 0.5 },
  { title: 'fds', key: 'fds', tolerance: 0 },
  { title: 'thr', key: 'threads', tolerance: 0 },
];
const X_SERVER = [
  { title: 'X res', key: 'xResources', tolerance: 0 },
  { title: 'pixmap', key: 'pixmapMb', tolerance: 0.5 },
];
const SHARED = { title: 'shm', key: 'shmMb', tolerance: 1 };
const REGIONS = [
  { title: 'files', key: 'files', tolerance: 0 },
  { title: 'MB', key: 'mb', tolerance: 1 },
];
const measuresOf = (group, measures) => measures.map((measure) => ({ ...measure, of: group }));
const COLUMNS = [
  ...measuresOf('client', [...PROCESS, ...X_SERVER, SHARED]),
  ...measuresOf('participant', [...PROCESS, SHARED]),
  ...measuresOf('regions', REGIONS),
];
const GROUPS = ['client', 'participant', 'regions'];
const WIDTHS = COLUMNS.map(({ title }) => Math.max(title.length, 5));

/** Sizes in MB with a decimal, counts without. */
const format = (value, key) => value.toFixed(/mb$/i.test(key) ? 1 : 0);

function printLine(first, second, cells) {
  const padded = cells.map((cell, index) => cell.padStart(WIDTHS[index]));
  console.log([first.padStart(5), second.padStart(6), ...padded].join(' '));
}

function printHeading() {
  const spans = GROUPS.map((group) =>
    COLUMNS.reduce((width, column, index) => width + (column.of === group ? WIDTHS[index] + 1 : 0), -1),
  );
  console.log(['     ', '      ', ...GROUPS.map((group, index) => group.padEnd(spans[index]))].join(' '));
  printLine(
    'min',
    'round',
    COLUMNS.map(({ title }) => title),
  );
}

/** `row` is `{ minute, round, client, participant, regions }`, each of the three with the keys of `COLUMNS`. */
function printRow(row) {
  printLine(
    row.minute.toFixed(1),
    String(row.round),
    COLUMNS.map(({ of, key }) => format(row[of][key], key)),
  );
}

/** Prints each measure's trend, and answers the number of those that grow other than as memory kept for later. */
function printVerdict(samples) {
  const trends = COLUMNS.map(({ of, key, tolerance }) => {
    const values = samples.map((row) => row[of][key]);
    return { values, ...trendOf(values, tolerance) };
  });
  const holdsMore = (group) =>
    COLUMNS.some((column, index) => column.of === group && !column.kept && trends[index].growing);
  let growing = 0;
  for (const [index, { title, of, key, kept }] of COLUMNS.entries()) {
    const { values, early, late, growth } = trends[index];
    const figures = [values[0], early, late, values.at(-1)].map((value) => format(value, key)).join(' → ');
    let verdict = 'flat';
    if (trends[index].growing && kept && !holdsMore(of)) {
      verdict = `grows by ${format(growth, key)}, but what is in use stays flat: memory kept for later`;
    } else if (trends[index].growing) {
      verdict = `GROWING by ${format(growth, key)}`;
      ++growing;
    }
    console.log(`${`${of} ${title}`.padEnd(20)} ${figures.padEnd(32)} ${verdict}`);
  }
  console.log('\n(first sample → median of the early and of the late settled samples → last sample)');
  return growing;
}

module.exports = { printHeading, printRow, printVerdict };
