// The CPU time of one frame, from a 1080p screen that is repainted thirty times a second to I420, in the capturing
// process and the X server together, over the same for ffmpeg.
'use strict';

const { spawn } = require('node:child_process');
const { once } = require('node:events');
const fs = require('node:fs');
const readline = require('node:readline');
const { startDesktop } = require('../tests/support/desktop');
const { tempDir } = require('../tests/support/files');
const { binPath } = require('../tests/support/paths');
const { percentile } = require('./figures');

// Builds run beside the bench and load the machine unevenly, so each ratio comes from runs next to each other,
// and the median of many rounds stands.
const ROUNDS = 9;
const WARM_UP_FRAMES = 25;
const MEASURED_FRAMES = 90;

/** The CPU time of a process's living threads. */
function cpuNs(pid) {
  const ofThread = (tid) => parseInt(fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8'));
  return fs.readdirSync(`/proc/${pid}/task`).reduce((sum, tid) => sum + ofThread(tid), 0);
}

/** Runs a program that prints `frame=N` now and then. */
async function nsPerFrame(desktop, program, ...args) {
  const server = await desktop.send('server-pid');
  const child = spawn(program, args, { env: { ...process.env, ...desktop.env } });
  const closed = once(child, 'close');
  let start;
  try {
    for await (const line of readline.createInterface(child.stdout)) {
      const frame = Number(/^frame=(\d+)$/.exec(line)?.[1] ?? 0);
      if (frame < WARM_UP_FRAMES) continue;
      const spent = cpuNs(child.pid) + cpuNs(server);
      start ??= { frame, spent };
      if (frame - start.frame >= MEASURED_FRAMES) return (spent - start.spent) / (frame - start.frame);
    }
    throw new Error(`${program} ended early`);
  } finally {
    child.kill('SIGKILL');
    child.stdout.resume();
    await closed;
  }
}

module.exports = async (t) => {
  const desktop = await startDesktop(t, { width: 1920, height: 1080 });
  await desktop.openWindow({ geometry: [0, 0, 1920, 1080], undecorated: true, animate: true });
  const chat = await desktop.openWindow({ geometry: [1200, 200, 500, 700], color: 'ff0000' });

  const ours = [binPath('screen-capture-bench'), tempDir(t)];
  const grab = `-f x11grab -framerate 30 -i ${desktop.env.DISPLAY}`;
  const ffmpeg = `ffmpeg -v error -progress pipe:1 ${grab} -pix_fmt yuv420p -f null -`.split(' ');
  const whole = [];
  const leftOut = [];
  const runs = [
    async (round) => (round.baseline = await nsPerFrame(desktop, ...ffmpeg)),
    async (round) => (round.whole = await nsPerFrame(desktop, ...ours)),
    async (round) => (round.leftOut = await nsPerFrame(desktop, ...ours, chat.id)),
  ];
  for (let index = 0; index < ROUNDS; index++) {
    // Every other round the other way round, so that no run always follows the same one.
    const round = {};
    for (const run of index % 2 ? [...runs].reverse() : runs) await run(round);
    whole.push(round.whole / round.baseline);
    leftOut.push(round.leftOut / round.baseline);
  }
  return [
    { name: 'desktop share, CPU per frame / ffmpeg x11grab', value: percentile(whole, 0.5), atMost: 0.35 },
    { name: 'the same with a window left out', value: percentile(leftOut, 0.5), atMost: 0.6 },
  ];
};
