// The meeting that the soak holds, round after round: a client joins, shares the desktop and a window while devices
// come and go, and leaves; a second participant stays in the meeting throughout and reads the frames that arrive.
'use strict';

const { randomUUID } = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { testCameras } = require('../../tests/support/cameras');
const { startDesktop } = require('../../tests/support/desktop');
const { startHost } = require('../../tests/support/host');
const { binPath } = require('../../tests/support/paths');
const { startSoundServer } = require('../../tests/support/sound');
const { waitFor } = require('../../tests/support/wait');

const CHANNEL = 'soak';
const TIP_AREA = { x: 0, y: 300, width: 800, height: 300 };
const FRAMES = 3; // that a stream must show before it counts as arriving

/** Inside the participant: hands each region to the reader, and counts the new frames of each user's streams. */
function readFrames({ vireo, 'rtc-client': reader }) {
  globalThis.seen = {};
  globalThis.announced = [];
  const last = new Map(); // the frame id last seen of each stream
  vireo.on('SHARE_MEMORY_UPDATE', (op, diffs) => {
    vireo.doUpdateShareMemory(op, diffs);
    if (op === 2) last.clear();
    for (const diff of diffs) {
      if (op === 1) last.delete(diff.sid);
      diff.buffer = Buffer.alloc(op === 0 ? diff.bufferSize : 0); // the reader keeps it while it reads the stream
      if (op === 0) globalThis.announced.push(diff.path);
    }
    reader.doUpdateShareMemory(op, diffs);
  });
  setInterval(() => {
    for (const { uid, sid, frameId, width, isScreen } of reader.getVideoFrames()) {
      if (last.get(sid) === frameId) continue;
      last.set(sid, frameId);
      const stream = (globalThis.seen[`${uid}/${isScreen}`] ??= { count: 0 });
      Object.assign(stream, { count: stream.count + 1, width });
    }
  }, 20);
}

/**
 * Inside a host: collects the garbage of JavaScript, and answers the bytes of the objects that stay, and what the
 * allocator has handed out and not got back, and what it has taken from the system.
 */
function collect({ 'heap-probe': heap }) {
  globalThis.gc();
  return { js: process.memoryUsage().heapUsed, inUse: heap.bytesInUse(), held: heap.bytesHeld() };
}

/** A host in which `collect` can run. */
async function startMeasuredHost(context, env) {
  const host = startHost(context, { env, nodeOptions: ['--expose-gc'] });
  await host.load(binPath('heap-probe.node'), []);
  return host;
}

async function startParticipant(context, appId, env) {
  const host = await startMeasuredHost(context, { ...env, ...testCameras(context).env });
  const vireo = await host.load('vireo', ['JOIN_CHANNEL_SUCCESS', 'USER_JOIN', 'USER_LEAVE']);
  await host.load('rtc-client', []);
  await host.run(readFrames);
  await vireo.init(appId, host.home, 'server', true, 0);
  await vireo.joinMeeting('token', CHANNEL, 'bo', '', '');
  await vireo.events.next('JOIN_CHANNEL_SUCCESS');

  /** Waits for `FRAMES` new frames of the stream `key` ("uid/isScreen") that `accept` takes by their width. */
  async function awaitFrames(key, accept = () => true) {
    const mark = (await host.run((_, name) => globalThis.seen[name]?.count ?? 0, key)) + FRAMES;
    await waitFor(async () => {
      const stream = await host.run((_, name) => globalThis.seen[name], key);
      return stream?.count >= mark && accept(stream.width);
    }, `frames of ${key}`);
  }

  /** The regions ever announced to the participant that are still in /dev/shm. */
  const regions = new Set();
  async function existingRegions() {
    for (const name of await host.run(() => globalThis.announced.splice(0))) regions.add(name);
    for (const name of regions) if (!fs.existsSync(path.join('/dev/shm', name))) regions.delete(name);
    return [...regions];
  }
  return { host, vireo, awaitFrames, existingRegions };
}

async function startClient(context, env) {
  const host = await startMeasuredHost(context, env);
  const vireo = await host.load('vireo', ['JOIN_CHANNEL_SUCCESS']);
  const devices = await host.load('devicemanager', []);
  const widget = await host.load('widget', []);
  await devices.init(host.home, 0);
  await widget.initSDK(host.home, 0);
  await vireo.initRTCSDKLogger('', host.home, 0);
  return { host, vireo, devices, widget };
}

/** Waits until the device lists of `list` hold `id`, or no longer do. */
const awaitListed = (list, id, listed = true) =>
  waitFor(
    async () => (await list()).some(({ deviceID }) => deviceID === id) === listed,
    `${id} listed: ${listed}`,
  );

/** The engine knows a camera a little after the device manager does. */
async function useCamera({ client, participant }, id) {
  await waitFor(async () => (await client.vireo.setVideoDevice(id)) === 0, `the camera ${id}`);
  await participant.awaitFrames('ann/false');
}

/** Plugs a camera, a speaker and a microphone in, lets the client use the camera, and unplugs them all. */
async function plugAndUnplug(meeting) {
  const { cameras, sound, client } = meeting;
  const { devices } = client;
  const camera = cameras.plug({ id: 'visitor', name: 'Visitor', sizes: '640x480', grey: 60 });
  await sound.addSpeaker('headphones', { 'device.description': 'Headphones' });
  await sound.addMicrophone('headset', 'room', { 'device.description': 'Headset' });
  await awaitListed(devices.getVideoDevices, camera.id);
  await awaitListed(devices.getPlaybackDevices, 'headphones');
  await awaitListed(devices.getRecordingDevices, 'headset');

  await useCamera(meeting, camera.id);

  camera.unplug();
  await sound.remove('headphones');
  await sound.remove('headset');
  await awaitListed(devices.getVideoDevices, camera.id, false);
  await awaitListed(devices.getPlaybackDevices, 'headphones', false);
  await awaitListed(devices.getRecordingDevices, 'headset', false);
  await useCamera(meeting, 'front'); // as a client does when its camera leaves
}

/** One round: the client joins, shares the desktop and then a window, plugs and unplugs, leaves and ends. */
async function playRound(meeting) {
  const { appId, client, participant, desktop, window } = meeting;
  const { vireo, widget, host } = client;
  await vireo.init(appId, host.home, 'server', true, 0);
  await vireo.scSetCaptureFps(15);
  await vireo.joinMeeting('token', CHANNEL, 'ann', '', '');
  await vireo.events.next('JOIN_CHANNEL_SUCCESS');
  await participant.vireo.events.next('USER_JOIN', (uid) => uid === 'ann');
  await participant.awaitFrames('ann/false');

  const [display] = await vireo.scGetDesktopList();
  if ((await vireo.scShareDesktop(display.id)) !== 0) throw new Error('the desktop could not be shared');
  const tip = await widget.createTipWindow(TIP_AREA, 'You are sharing your screen', 600_000, 0);
  await participant.awaitFrames('ann/true', (width) => width === desktop.width);
  await vireo.scShareStop();
  if ((await vireo.scShareWindow(window.id)) !== 0) throw new Error('the window could not be shared');
  await participant.awaitFrames('ann/true', (width) => width < desktop.width);

  await plugAndUnplug(meeting);

  await vireo.scShareStop();
  await widget.closeTipWindow(tip);
  await vireo.leaveMeeting();
  await participant.vireo.events.next('USER_LEAVE', (uid) => uid === 'ann');
  await vireo.destroy();
  for (const user of [client, participant]) user.vireo.events.clear();
}

/** Sets the scene up: a desktop with a window, a sound server, a camera, and both processes. */
async function openMeeting(context) {
  const [desktop, sound] = await Promise.all([startDesktop(context), startSoundServer(context)]);
  const cameras = testCameras(context);
  cameras.plug({ id: 'front', name: 'Front', kind: 'builtin', sizes: '640x480', grey: 200 });
  const window = await desktop.openWindow({ geometry: [60, 60, 320, 240], color: '457b9d', title: 'Notes' });
  const appId = randomUUID();
  const participant = await startParticipant(context, appId, sound.env);
  const client = await startClient(context, { ...desktop.env, ...sound.env, ...cameras.env });
  const meeting = { appId, desktop, sound, cameras, window, client, participant };
  return {
    ...meeting,
    playRound: () => playRound(meeting),
    /** Runs `collect` in both processes. */
    settle: async () => ({
      client: await client.host.run(collect),
      participant: await participant.host.run(collect),
    }),
  };
}

module.exports = { openMeeting };
