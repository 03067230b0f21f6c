// npm run soak [-- minutes]: holds a meeting round after round for that long, fifteen minutes by default, and tells
// whether the processes' memory, descriptors, threads, X resources and shared memory stay flat.
//
// A client joins, shares the desktop and a window, has a camera, a speaker and a microphone plugged in and out, and
// leaves, while a second participant stays and reads the frames. Both are sampled after each round.
// HALVORAN_PRESET=asan runs it on the sanitized build.
'use strict';

const { openMeeting } = require('../bench/soak/meeting');
const { printHeading, printRow, printVerdict } = require('../bench/soak/report');
const { sizeOfRegions, usageOf } = require('../bench/soak/usage');
const { inScope } = require('../tests/support/cleanup');
const { preset } = require('../tests/support/paths');
const { announce, build, fail, install } = require('./steps');

const MB = 1024 * 1024;
const minutes = Number(process.argv[2] ?? 15);
const PRINT_EVERY_MINUTES = 0.5; // each round is sampled, and a row printed at most this often

async function sample(meeting) {
  const scripts = await meeting.settle();
  const { client, participant, desktop } = meeting;
  const heap = ({ js, inUse, held }) => ({ jsMb: js / MB, inUseMb: inUse / MB, heldMb: held / MB });
  return {
    client: { ...(await usageOf(client.host.pid, desktop)), ...heap(scripts.client) },
    participant: { ...(await usageOf(participant.host.pid)), ...heap(scripts.participant) },
    regions: sizeOfRegions(await participant.existingRegions()),
  };
}

async function soak(context) {
  const meeting = await openMeeting(context);
  const start = performance.now();
  const elapsed = () => (performance.now() - start) / 60_000;
  const samples = [];
  let printedAt = -Infinity;
  const record = async (round) => {
    const row = { minute: elapsed(), round, ...(await sample(meeting)) };
    samples.push(row);
    if (row.minute - printedAt < PRINT_EVERY_MINUTES) return;
    printRow(row);
    printedAt = row.minute;
  };
  announce(`Soaking for ${minutes} minutes (memory in MB)`);
  printHeading();
  await record(0);
  for (let round = 1; elapsed() < minutes; ++round) {
    await meeting.playRound();
    await record(round);
  }
  if (samples.at(-1).minute !== printedAt) printRow(samples.at(-1));
  console.log(`\nX resources of the client at the end: ${JSON.stringify(samples.at(-1).client.xHeld)}`);
  announce('Verdict');
  return printVerdict(samples);
}

install('build', 'test');
build(preset);
inScope(soak).then(
  (growing) => growing > 0 && fail(`${growing} of the measures grew.`),
  (error) => fail(`the soak stopped: ${error.stack}`),
);
