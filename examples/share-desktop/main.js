// One process shares a desktop, a second receives it, and this one reads the frames from shared memory.
//
//   node node_modules/halvoran/examples/share-desktop/main.js [seconds]
'use strict';

const { fork } = require('node:child_process');
const { once } = require('node:events');
const fs = require('node:fs');
const path = require('node:path');
const { setTimeout: sleep } = require('node:timers/promises');
const reader = require('halvoran/rtc-client');
const { planesOf, toPng } = require('./picture');

const SECONDS = Number(process.argv[2] ?? 5);
const OUTPUT = path.resolve('received-frame.png');

const children = [];

/** Starts one of the other two. It leaves the meeting and ends when it is disconnected. */
function start(role) {
  const child = fork(require.resolve(`./${role}`), [`example-${process.pid}`]);
  children.push({ child, ended: once(child, 'exit').then(([code]) => code !== 0 && (process.exitCode = 1)) });
  return child;
}

/** Lets the others go, waits for them to end, and ends too: an addon keeps the event loop alive. */
async function stop() {
  for (const { child } of children) if (child.connected) child.disconnect();
  await Promise.all(children.map(({ ended }) => ended));
  process.exit();
}

/** Calls `onFrame` with each new frame in the regions that `receiver` announces. */
function readFrames(receiver, onFrame) {
  const streams = new Map();
  receiver.on('message', ({ op, diffs }) => {
    const slots = diffs.map((diff) => ({ ...diff, buffer: Buffer.alloc(diff.bufferSize) }));
    reader.doUpdateShareMemory(op, slots);
    for (const { sid, buffer } of slots) streams.set(sid, { buffer });
  });
  setInterval(() => {
    for (const frame of reader.getVideoFrames()) {
      const stream = streams.get(frame.sid);
      if (frame.frameId !== stream.frameId) onFrame({ ...frame, ...planesOf(frame, stream.buffer) });
      stream.frameId = frame.frameId;
    }
  }, 5);
}

async function watch() {
  let latest;
  let count = 0;
  const first = new Promise((resolve) =>
    readFrames(start('receiver'), (frame) => {
      latest = frame;
      count++;
      resolve();
    }),
  );
  await once(start('sharer'), 'message', { signal: AbortSignal.timeout(30_000) });
  await Promise.race([first, sleep(30_000).then(() => Promise.reject(new Error('no frame came')))]);

  for (let second = 0; second < SECONDS; second++) {
    count = 0;
    await sleep(1000);
    console.log('reader   ', `${latest.width}x${latest.height}, ${count} frames a second`);
  }
  fs.writeFileSync(OUTPUT, toPng(latest));
  console.log('reader   ', `saved the last frame as ${path.relative('', OUTPUT)}`);
}

// Ctrl-C, SIGTERM or the end: the others leave the meeting first, so that nothing of theirs stays behind.
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => ((process.exitCode = 130), stop()));
watch()
  .catch((error) => {
    console.error(error);
    process.exitCode = 1;
  })
  .finally(stop);
