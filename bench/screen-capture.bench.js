// The CPU time of one frame, from a 1080p screen to I420, in the capturing process and the X server together, over
// the same for ffmpeg: for a screen that stands still, also with a window of a complex shape on it, one where a small
// part changes at every frame, and one that is repainted all over thirty times a second, also with a window left out.
// Then the same for a still screen shared through the meeting addon into a meeting, with the background showing, also
// among thousands of small windows, also while one of them changes its title without pause and while one moves, and
// how long the window list takes among those.
'use strict';

const { spawn } = require('node:child_process');
const { once } = require('node:events');
const fs = require('node:fs');
const readline = require('node:readline');
const { startDesktop } = require('../tests/support/desktop');
const { tempDir } = require('../tests/support/files');
const { binPath } = require('../tests/support/paths');
const { percentile } = require('./figures');
const { startParticipant, startReader } = require('./meeting-hosts');

// Builds run beside the bench and load the machine unevenly, so each ratio comes from runs next to each other,
// and the median of many rounds stands.
const ROUNDS = 9;
const WARM_UP_FRAMES = 25;
const MEASURED_FRAMES = 90;
const MEETING_ROUNDS = 5;
const MEETING_FPS = 30;
const MEETING_SECONDS = 3;
const CROWD = 4000;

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

/** The median ratio of our runs to ffmpeg's on one screen, each pair of runs side by side. */
async function ratios(t, desktop, leftOut) {
  const ours = [binPath('screen-capture-bench'), tempDir(t)];
  const grab = `-f x11grab -framerate 30 -i ${desktop.env.DISPLAY}`;
  const ffmpeg = `ffmpeg -v error -progress pipe:1 ${grab} -pix_fmt yuv420p -f null -`.split(' ');
  const runs = [
    async (round) => (round.baseline = await nsPerFrame(desktop, ...ffmpeg)),
    async (round) => (round.whole = await nsPerFrame(desktop, ...ours)),
  ];
  if (leftOut) runs.push(async (round) => (round.leftOut = await nsPerFrame(desktop, ...ours, leftOut.id)));
  const whole = [];
  const withLeftOut = [];
  for (let index = 0; index < ROUNDS; index++) {
    // Every other round the other way round, so that no run always follows the same one.
    const round = {};
    for (const run of index % 2 ? [...runs].reverse() : runs) await run(round);
    whole.push(round.whole / round.baseline);
    withLeftOut.push(round.leftOut / round.baseline);
  }
  return { whole: percentile(whole, 0.5), leftOut: percentile(withLeftOut, 0.5) };
}

/** The CPU time of ffmpeg's frames on this screen, as `nsPerFrame` measures it. */
function ffmpegNsPerFrame(desktop) {
  const grab = `-f x11grab -framerate 30 -i ${desktop.env.DISPLAY}`;
  return nsPerFrame(
    desktop,
    ...`ffmpeg -v error -progress pipe:1 ${grab} -pix_fmt yuv420p -f null -`.split(' '),
  );
}

/**
 * Shares the screen into a meeting for a while, and answers the CPU time of the sharing process and the X server
 * per frame that the other participant received, and the share of the asked frames that it received.
 */
async function shareIntoMeeting(desktop, sharer, receiver) {
  const server = await desktop.send('server-pid');
  await sharer.engine.scShareDesktop((await sharer.engine.scGetDesktopList())[0].id);
  const reader = await startReader(receiver.context, receiver.engine, 1);
  await reader.read({ periodMs: 5, seconds: 1 });
  const start = cpuNs(sharer.host.pid) + cpuNs(server);
  const frames = await reader.read({ periodMs: 5, seconds: MEETING_SECONDS });
  const spent = cpuNs(sharer.host.pid) + cpuNs(server) - start;
  await sharer.engine.scShareStop();
  await reader.host.exit();
  return { nsPerFrame: spent / frames.length, delivered: frames.length / (MEETING_FPS * MEETING_SECONDS) };
}

/** The median time that the window list keeps the sharing process's JavaScript thread, in ms. */
async function windowListMs(sharer) {
  await sharer.engine.scShareDesktop((await sharer.engine.scGetDesktopList())[0].id);
  const times = await sharer.host.run((addons) => {
    const times = [];
    for (let turn = 0; turn < 9; turn++) {
      const start = process.hrtime.bigint();
      addons.vireo.scGetWindowList();
      times.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    return times;
  });
  await sharer.engine.scShareStop();
  return percentile(times, 0.5);
}

/** The median ratios of a meeting share's frames to ffmpeg's on one screen, side by side in each round. */
async function meetingRatios(t, desktop, { listsWindows = false } = {}) {
  const receiver = { context: t, ...(await startParticipant(t, 'receiver', 50)) };
  const sharer = await startParticipant(t, 'sharer', 50, desktop.env);
  await sharer.engine.scSetCaptureFps(MEETING_FPS);
  const ratios = [];
  const delivered = [];
  for (let index = 0; index < MEETING_ROUNDS; index++) {
    const round = {};
    const runs = [
      async () => (round.baseline = await ffmpegNsPerFrame(desktop)),
      async () => (round.share = await shareIntoMeeting(desktop, sharer, receiver)),
    ];
    for (const run of index % 2 ? [...runs].reverse() : runs) await run();
    ratios.push(round.share.nsPerFrame / round.baseline);
    delivered.push(round.share.delivered);
  }
  const figures = { ratio: percentile(ratios, 0.5), delivered: percentile(delivered, 0.5) };
  if (listsWindows) figures.listMs = await windowListMs(sharer);
  await Promise.all([sharer.host.exit(), receiver.host.exit()]);
  return figures;
}

async function meetingRows(t) {
  const desktop = await startDesktop(t, { width: 1920, height: 1080 });
  await desktop.send('background', '204060');
  await desktop.openWindow({ geometry: [100, 120, 800, 600], color: 'e0e0e0' });
  await desktop.openWindow({ geometry: [600, 400, 700, 500], color: '40a040' });
  const still = await meetingRatios(t, desktop);

  const crowd = await desktop.openWindow({ geometry: [1500, 700, 300, 300], color: 'ff0000' });
  await crowd.send('crowd', CROWD, 12, '808080');
  const crowded = await meetingRatios(t, desktop, { listsWindows: true });

  // A client that changes a property in a loop, as a clock in a title does, but far more often.
  let tick = 0;
  const clock = setInterval(() => crowd.send('title', `Clock ${tick++}`).catch(() => {}), 2);
  const retitled = await meetingRatios(t, desktop);
  clearInterval(clock);

  // One of them dragged about without pause, above the others.
  const moved = await desktop.openWindow({ geometry: [200, 300, 300, 200], color: '00ff00' });
  let step = 0;
  const drag = setInterval(() => {
    step = (step + 7) % 900;
    moved.send('geometry', 200 + step, 300, 300, 200).catch(() => {});
  }, 5);
  const moving = await meetingRatios(t, desktop);
  clearInterval(drag);
  return [
    {
      name: 'a still screen shared into a meeting, background showing, CPU per frame / ffmpeg x11grab',
      value: still.ratio,
      atMost: 0.04,
    },
    { name: `the same among ${CROWD} small windows`, value: crowded.ratio, atMost: 0.1 },
    { name: `the same: frames received / frames asked`, value: crowded.delivered, atLeast: 0.95 },
    {
      name: 'the same while a window changes its title without pause: frames received / frames asked',
      value: retitled.delivered,
      atLeast: 0.95,
    },
    {
      name: 'the same while a window moves without pause: frames received / frames asked',
      value: moving.delivered,
      atLeast: 0.95,
    },
    {
      name: `the window list among ${CROWD} windows during a share, in ms`,
      value: crowded.listMs,
      atMost: 100,
    },
  ];
}

module.exports = async (t) => {
  const desktop = await startDesktop(t, { width: 1920, height: 1080 });
  const screen = await desktop.openWindow({
    geometry: [0, 0, 1920, 1080],
    undecorated: true,
    color: '204060',
  });
  await desktop.openWindow({ geometry: [100, 120, 800, 600], color: 'e0e0e0' });
  await desktop.openWindow({ geometry: [600, 400, 700, 500], color: '40a040' });
  const chat = await desktop.openWindow({ geometry: [1200, 200, 500, 700], color: 'ff0000' });
  const still = await ratios(t, desktop);

  // A window cut into 200 x 150 squares.
  const mesh = await desktop.openWindow({
    geometry: [300, 200, 800, 600],
    color: 'ff8000',
    mesh: [200, 150],
  });
  const complex = await ratios(t, desktop);
  await mesh.close();

  // A clock, or a video in a corner.
  const corner = await desktop.openWindow({ geometry: [1500, 700, 300, 300], popup: true, animate: true });
  const small = await ratios(t, desktop);
  await corner.close();

  await screen.send('animate');
  const repainted = await ratios(t, desktop, chat);
  return [
    {
      name: 'desktop share of a still screen, CPU per frame / ffmpeg x11grab',
      value: still.whole,
      atMost: 0.03,
    },
    { name: 'the same with a 300 x 300 part changing', value: small.whole, atMost: 0.1 },
    { name: 'a still screen with one window of 30,000 rectangles', value: complex.whole, atMost: 0.1 },
    { name: 'desktop share, CPU per frame / ffmpeg x11grab', value: repainted.whole, atMost: 0.35 },
    { name: 'the same with a window left out', value: repainted.leftOut, atMost: 0.6 },
    ...(await meetingRows(t)),
  ];
};
