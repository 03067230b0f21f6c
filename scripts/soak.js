// npm run soak [-- minutes]: holds a meeting round after round for that long, fifteen minutes by default, and tells
// whether the processes' memory, descriptors, threads, X resources and shared memory stay flat.
//
// A client joins, shares the desktop and a window, has a camera, a speaker and a microphone plugged in and out, and
// leaves, while a second participant stays and reads the frames. Both are sampled after each round.
'use strict';

const { openMeeting } = require('../bench/soak/meeting');
const { trendOf } = require('../bench/soak/trend');
const { existingRegions, usageOf } = require('../bench/soak/usage');
const { announce, build, fail, install } = require('./steps');

const minutes = Number(process.argv[2] ?? 15);
const PRINT_EVERY_MINUTES = 0.5; // each round is sampled, and a row printed at most this often

/** What is sampled, with the rise that still counts as flat. */
const COLUMNS = [
  { title: 'RSS MB', of: 'client', key: 'rssMb', tolerance: 2 },
  { title: 'heap MB', of: 'client', key: 'heapMb', tolerance: 2 },
  { title: 'fds', of: 'client', key: 'fds', tolerance: 0 },
  { title: 'threads', of: 'client', key: 'threads', tolerance: 0 },
  { title: 'X res', of: 'client', key: 'xResources', tolerance: 0 },
  { title: 'pixmap MB', of: 'client', key: 'pixmapMb', tolerance: 0.5 },
  { title: 'shm MB', of: 'client', key: 'shmMb', tolerance: 1 },
  { title: 'RSS MB', of: 'participant', key: 'rssMb', tolerance: 2 },
  { title: 'heap MB', of: 'participant', key: 'heapMb', tolerance: 2 },
  { title: 'fds', of: 'participant', key: 'fds', tolerance: 0 },
  { title: 'threads', of: 'participant', key: 'threads', tolerance: 0 },
  { title: 'shm MB', of: 'participant', key: 'shmMb', tolerance: 1 },
  { title: 'regions', of: 'dev/shm', key: 'files', tolerance: 0 },
  { title: 'MB', of: 'dev/shm', key: 'mb', tolerance: 1 },
];

const format = (value) => (Number.isInteger(value) ? String(value) : value.toFixed(1));
const WIDTHS = COLUMNS.map(({ title }) => Math.max(title.length, 7));

function printRow(first, second, cells) {
  console.log(
    [first.padStart(6), second.padStart(6), ...cells.map((cell, index) => cell.padStart(WIDTHS[index]))].join(
      ' ',
    ),
  );
}

function printHeading() {
  const groups = ['client', 'participant', 'dev/shm'];
  const spans = groups.map((group) =>
    COLUMNS.reduce((width, column, index) => width + (column.of === group ? WIDTHS[index] + 1 : 0), -1),
  );
  console.log(
    ['', '', ...groups.map((group, index) => group.padEnd(spans[index]))]
      .map((text, index) => (index < 2 ? text.padStart(6) : text))
      .join(' '),
  );
  printRow(
    'min',
    'round',
    COLUMNS.map(({ title }) => title),
  );
}

async function sample(meeting) {
  await meeting.settle();
  const { client, participant, desktop } = meeting;
  return {
    client: await usageOf(client.host.pid, desktop),
    participant: await usageOf(participant.host.pid),
    'dev/shm': existingRegions(await participant.regions()),
  };
}

function printVerdict(samples) {
  announce('Verdict');
  let growing = 0;
  for (const [index, { title, of, key, tolerance }] of COLUMNS.entries()) {
    const values = samples.map((row) => row[of][key]);
    const trend = trendOf(values, tolerance);
    growing += trend.growing;
    const figures = [values[0], trend.early, trend.late, values.at(-1)].map(format).join(' → ');
    const verdict = trend.growing ? `GROWING by ${format(trend.growth)}` : 'flat';
    console.log(`${`${of} ${title}`.padEnd(24)} ${figures.padEnd(36)} ${verdict}`);
  }
  console.log('\n(first sample → median of the early and of the late settled samples → last sample)');
  return growing;
}

async function soak() {
  const cleanUps = [];
  const context = { after: (cleanUp) => cleanUps.push(cleanUp) };
  try {
    const meeting = await openMeeting(context);
    const start = performance.now();
    const elapsed = () => (performance.now() - start) / 60_000;
    const samples = [];
    const print = (row) =>
      printRow(
        row.minute.toFixed(1),
        String(row.round),
        COLUMNS.map(({ of, key }) => format(row[of][key])),
      );
    let printedAt = -Infinity;
    const record = async (round) => {
      const row = { minute: elapsed(), round, ...(await sample(meeting)) };
      samples.push(row);
      if (row.minute - printedAt < PRINT_EVERY_MINUTES) return;
      print(row);
      printedAt = row.minute;
    };
    announce(`Soaking for ${minutes} minutes`);
    printHeading();
    await record(0);
    for (let round = 1; elapsed() < minutes; ++round) {
      await meeting.playRound();
      await record(round);
    }
    if (samples.at(-1).minute !== printedAt) print(samples.at(-1));
    console.log(`\nX resources of the client at the end: ${JSON.stringify(samples.at(-1).client.xHeld)}`);
    return printVerdict(samples);
  } finally {
    for (const cleanUp of cleanUps.reverse()) await cleanUp();
  }
}

install('build', 'test');
build('release');
soak().then(
  (growing) => growing > 0 && fail(`${growing} of the measures grew.`),
  (error) => fail(`the soak stopped: ${error.stack}`),
);
