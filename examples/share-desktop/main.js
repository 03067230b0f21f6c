// One process shares a desktop, a second receives it, and this one reads the frames from shared memory.
//
//   npm start
'use strict';

const { fork } = require('node:child_process');
const { once } = require('node:events');
const fs = require('node:fs');
const path = require('node:path');
const { setTimeout: sleep } = require('node:timers/promises');
const reader = require('halvoran/rtc-client');
const { planesOf, toPng } = require('./picture');
const { SPOT, setStage, waitFor } = require('./stage');

const SECONDS = 5;
const OUTPUT = path.resolve(__dirname, '../../build/received-frame.png');

/** Starts one of the other two. It leaves the meeting and ends when it is disconnected. */
function start(role, stage) {
  const args = [`example-${process.pid}`, stage.folder];
  const child = fork(require.resolve(`./${role}`), args, { env: { ...process.env, ...stage.env } });
  const ended = once(child, 'exit').then(([code]) => code !== 0 && (process.exitCode = 1));
  stage.after(async () => {
    if (child.connected) child.disconnect();
    await ended;
    await sleep(100); // for whoever is still there to tell of it
  });
  return child;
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

async function watch(stage) {
  let latest;
  let count = 0;
  readFrames(start('receiver', stage), (frame) => {
    latest = frame;
    count++;
    stage.beacon?.see(frame.y[SPOT * frame.yStride + SPOT]);
  });
  const [display] = await once(start('sharer', stage), 'message', { signal: AbortSignal.timeout(30_000) });
  await stage.lightBeacon(display);
  await waitFor(() => latest, 'the first frame');

  for (let second = 0; second < SECONDS; second++) {
    count = 0;
    await sleep(1000);
    const size = `${latest.width}x${latest.height}`;
    const delay = stage.beacon.delays.at(-1)?.toFixed(0) ?? '?';
    console.log('reader   ', `${size}, ${count} frames a second, ${delay} ms from the screen to here`);
  }
  fs.writeFileSync(OUTPUT, toPng(latest));
  console.log('reader   ', `saved the last frame as ${path.relative('', OUTPUT)}`);
}

setStage(watch);
