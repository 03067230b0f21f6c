// 25 processes each send 720p at 30 frames a second; one receives them all, and another reads them.
'use strict';

const { spawn } = require('node:child_process');
const { once } = require('node:events');
const fs = require('node:fs');
const { cleanUp } = require('../tests/support/cleanup');
const { runtimeFolder } = require('../tests/support/host');
const { binPath } = require('../tests/support/paths');
const { APP_ID, CHANNEL, startParticipant, startReader } = require('./meeting-hosts');

const STREAMS = 25;
const FPS = 30;
const SECONDS = 20;

function startSender(context, uid) {
  const sender = spawn(binPath('kit-participant'), [APP_ID, CHANNEL, uid, 1280, 720], {
    stdio: ['pipe', 'ignore', 'inherit'],
    env: { ...process.env, XDG_RUNTIME_DIR: runtimeFolder(context) }, // where the bench's hosts meet
  });
  const closed = once(sender, 'close');
  cleanUp(context, () => (sender.stdin.destroy(), closed));
  return sender;
}

/** Resident memory, what is mapped from other processes included. */
const residentKb = ({ pid }) =>
  Number(fs.readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s*(\d+)/)[1]);

/** Each frame begins with the number that its sender gave it. A stream that falls short of its rate counts as loss. */
function shareRead(frames) {
  const streams = new Map();
  for (const { sid, word } of frames) streams.set(sid, (streams.get(sid) ?? new Set()).add(word));
  let sum = 0;
  for (const numbers of streams.values()) {
    sum += numbers.size / Math.max(Math.max(...numbers) - Math.min(...numbers) + 1, FPS * SECONDS);
  }
  return sum / STREAMS;
}

module.exports = async (context) => {
  const receiver = await startParticipant(context, 'receiver', 200);
  await receiver.engine.setMultiBufferNumber(3);
  const senders = Array.from({ length: STREAMS }, (_, index) => startSender(context, `sender${index}`));
  const reader = await startReader(context, receiver.engine, STREAMS);

  await reader.read({ periodMs: 10, seconds: 5 });
  const memory = () => residentKb(receiver.host) + residentKb(reader.host);
  const memoryBefore = memory();
  const frames = await reader.read({ periodMs: 10, seconds: SECONDS });
  const memoryAfter = memory();

  const killedAt = performance.now();
  senders[0].kill('SIGKILL');
  await receiver.engine.events.next('USER_LEAVE');
  const goneAfter = performance.now() - killedAt;

  return [
    {
      name: '25 streams of 720p: frames read, in percent',
      value: 100 * shareRead(frames),
      atLeast: 99,
    },
    {
      name: `25 streams of 720p: memory after ${SECONDS} s / before`,
      value: memoryAfter / memoryBefore,
      atMost: 1.1,
    },
    { name: 'a killed participant is reported gone, in ms', value: goneAfter, atMost: 2000 },
  ];
};
