// Meetings as a client holds them: each user is a process with the meeting addon, and a further process shows the
// video that one of them receives.
'use strict';

const assert = require('node:assert/strict');
const { randomUUID } = require('node:crypto');
const fs = require('node:fs');
const { CAMERA_COLOURS, testCameras } = require('../support/cameras');
const { startHost } = require('../support/host');
const { CARD_USB_ID, fakeHardware } = require('../support/hardware');
const { waitFor } = require('../support/wait');

const TOKEN = 'token-of-the-meeting';

/** A meeting of its own for the test `t`. `user` starts a process and its engine; it has not joined yet. */
function openRoom(t) {
  const appId = randomUUID();
  return {
    appId,
    async user(uid, { env = {}, scrambled = false } = {}) {
      const host = startHost(t, { env: { ...testCameras(t).env, ...env } });
      const vireo = await host.load('vireo');
      const init = async () => assert.equal(await vireo.init(appId, host.home, 'server', true, 0), 0);
      async function join() {
        assert.equal(await vireo.joinMeeting(TOKEN, 'room', uid, '', ''), 0);
        await vireo.events.next('JOIN_CHANNEL_SUCCESS');
      }
      await vireo.initRTCSDKLogger('', host.home, 0);
      await vireo.enableFrameEncrypt(scrambled);
      await init();
      await vireo.scSetCaptureFps(15);
      return { ...vireo, host, init, join };
    },
  };
}

/** Inside the viewer's process: applies an update, with a Buffer for each new region. */
function applyUpdate({ 'rtc-client': client }, op, diffs) {
  globalThis.buffers ??= {};
  for (const diff of diffs) {
    diff.buffer = Buffer.alloc(diff.bufferSize);
    if (op === 0) globalThis.buffers[diff.sid] = diff.buffer;
  }
  client.doUpdateShareMemory(op, diffs);
}

/** Inside the viewer's process: a stream's frame, with the Y, U and V in the middle of each of its quadrants. */
function readPicture({ 'rtc-client': client }, uid, isScreen) {
  const frame = client.getVideoFrames().find((it) => it.uid === uid && it.isScreen === isScreen);
  if (!frame) return null;
  const { sid, frameId, width, height, yStride, uStride, vStride } = frame;
  const buffer = globalThis.buffers[sid];
  const u = 40 + yStride * height;
  const v = u + (uStride * height) / 2;
  const at = (x, y) => [
    buffer[40 + y * yStride + x],
    buffer[u + (y >> 1) * uStride + (x >> 1)],
    buffer[v + (y >> 1) * vStride + (x >> 1)],
  ];
  const quadrants = [1, 3].flatMap((row) =>
    [1, 3].map((column) => at((width * column) >> 2, (height * row) >> 2)),
  );
  return { frameId, size: [width, height], scrambled: buffer.readUInt32LE(8) === 1, quadrants };
}

/** Shows in another process what `user` receives, and answers "SHARE_MEMORY_UPDATE" while it waits for something. */
async function startViewer(t, user) {
  const host = startHost(t);
  await host.load('rtc-client');
  let answered = 0;

  async function relay() {
    for (const [op, diffs] of user.events.all('SHARE_MEMORY_UPDATE').slice(answered)) {
      await user.doUpdateShareMemory(op, diffs);
      await host.run(applyUpdate, op, diffs);
      ++answered;
    }
  }

  return {
    /** Waits until `probe` holds. */
    until: (probe) => waitFor(async () => (await relay(), probe()), probe.toString()),

    /** Waits for a picture of this size with these quadrants, and answers it. */
    async see(uid, { isScreen = false, size, quadrants }) {
      let picture;
      const near = (colour, index) =>
        colour.every((value, plane) => Math.abs(value - quadrants[index][plane]) <= 3);
      const matches = () => picture && `${picture.size}` === `${size}` && picture.quadrants.every(near);
      await this.until(async () => ((picture = await host.run(readPicture, uid, isScreen)), matches())).catch(
        (error) => assert.fail(`${error.message}\nthe last picture was ${JSON.stringify(picture)}`),
      );
      return picture;
    },
  };
}

/** The files of all regions that `user` ever announced. */
const announcedRegions = (user) =>
  user.events
    .all('SHARE_MEMORY_UPDATE')
    .flatMap(([op, diffs]) => (op === 0 ? diffs : []))
    .map(({ path }) => `/dev/shm/${path}`);

const existingRegions = (user) => announcedRegions(user).filter(fs.existsSync);

/** What a test camera shows, and a window painted by `paintQuadrants`. */
const quadrantsWith = (grey) => [
  CAMERA_COLOURS.red,
  CAMERA_COLOURS.green,
  CAMERA_COLOURS.blue,
  [grey, 128, 128],
];

/** Its grey is 235, which is white. */
async function paintQuadrants(window, width, height) {
  const half = [width / 2, height / 2];
  await window.send('color', 'ffffff');
  await window.send('patch', 0, 0, half, 'ff0000');
  await window.send('patch', half[0], 0, half, '00ff00');
  await window.send('patch', 0, half[1], half, '0000ff');
}

/** Plugs a card with the serial number A1B2 in, whose picture comes from `cameras`. */
async function plugCard(t, cameras, camera = {}) {
  const serial = 'A1B2';
  cameras.plug({ id: 'card', usb: CARD_USB_ID, serial, ...camera });
  const hardware = await fakeHardware(t);
  const { id } = await hardware.plugCard({ serial, signal: true });
  return {
    serial,
    env: { ...cameras.env, ...hardware.env },
    /** A card can be shared once the first poll has found it. */
    share: (user, enableAudio) => waitFor(async () => (await user.scShareCaptureCard(id, enableAudio)) === 0),
  };
}

module.exports = {
  TOKEN,
  announcedRegions,
  existingRegions,
  openRoom,
  paintQuadrants,
  plugCard,
  quadrantsWith,
  startViewer,
};
