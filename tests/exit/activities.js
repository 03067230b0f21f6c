// What a client does that keeps threads of its own at work, on a machine of its own, and the moments of that work
// at which a test may end the process.
//
// `services` are what the machine offers, `prepare` sets the activity up and answers the arguments of `start`,
// which runs inside the host and answers whether it was accepted. Each of the `moments` waits until the work has
// come so far. Each of the `listeners` is an event of the addon `addon` in whose listener the host may exit; its
// value, if any, makes the event come. What `leftovers` answers, once the host has ended, should have gone with it.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { capturePath, keyRecord, mouseRecord } = require('../../addons/halvoran-remotecontrol/tests/capture');
const { readLogs } = require('../support/files');
const { binPath } = require('../support/paths');
const { waitFor } = require('../support/wait');
const { writeTone } = require('../support/wav');

const VIRTUAL_SPEAKER = 'HalvoranAudioDevice_UID';
/** The lower half of the screen, where no window lies. */
const TIP_AREA = { x: 0, y: 300, width: 800, height: 300 };
const [SHIFT, FOR_WEEKS] = [16, 2 ** 31 - 1];

/** Waits until `event` has come `count` times in all. */
const nth = (addon, event, count = 1) => waitFor(() => addon.events.all(event).length >= count, event);

const hasInput = async (window, pattern) => (await window.input()).some((event) => pattern.test(event));

async function tipIsShown(desktop) {
  const tree = await desktop.run('xwininfo', '-root', '-children');
  const frames = [...tree.matchAll(/(\d+)x(\d+)\+(-?\d+)\+(-?\d+)/g)];
  return frames.some(([, width, , , y]) => Number(width) >= 109 && Number(y) >= TIP_AREA.y);
}

/** The frame regions that the addon has announced. */
const announcedRegions = (addon) =>
  addon.events
    .all('SHARE_MEMORY_UPDATE')
    .flatMap(([operation, diffs]) => (operation === 0 ? diffs : []))
    .map((diff) => `/dev/shm/${diff.path}`);

const recordings = (host) => fs.readdirSync(host.home).filter((name) => /MicTestTempFile\.wav$/.test(name));

const tone = (host, name, { hertz = 1000, seconds = 1, amplitude = 0.25 } = {}) =>
  writeTone(path.join(host.home, name), { hertz, seconds, amplitude });

/** A meeting of one, with the picker's thumbnails on their way, and a desktop share. */
const desktopShare = {
  addon: 'vireo',
  services: ['desktop', 'sound', 'cameras'],
  async prepare({ host }) {
    const addon = await host.load('vireo');
    assert.equal(await addon.init(`exit-${host.pid}`, host.home, 'server', true, 0), 0);
    assert.equal(await addon.joinMeeting('token', 'room', 'ann', '', ''), 0);
    await addon.events.next('JOIN_CHANNEL_SUCCESS');
    await addon.setLocalScreenFrameCallback(true);
    const [display] = await addon.scGetDesktopList();
    return { addon, args: [display.id] };
  },
  start: ({ vireo }, id) =>
    vireo.scGetDesktopThumbnailAllAsync(320, 180) === 0 &&
    vireo.scGetWindowThumbnailAllAsync(320, 180) === 0 &&
    vireo.scShareDesktop(id) === 0,
  moments: {
    'the first frame': ({ addon }) => nth(addon, 'SERVER_SCREEN_FRAME'),
    'the fifth frame': ({ addon }) => nth(addon, 'SERVER_SCREEN_FRAME', 5),
  },
  listeners: { SERVER_SCREEN_FRAME: null, DESKTOP_THUMBNAIL: null },
  leftovers: ({ addon }) => announcedRegions(addon).filter(fs.existsSync),
};

const ACTIVITIES = {
  'a desktop share': desktopShare,

  'a desktop share with the computer’s sound': {
    ...desktopShare,
    async prepare(machine) {
      const prepared = await desktopShare.prepare(machine);
      await prepared.addon.enableDebug(true);
      return prepared;
    },
    moments: {
      'the switch to the virtual output': ({ sound }) =>
        waitFor(async () => (await sound.defaultSpeaker()) === VIRTUAL_SPEAKER),
      'the fifth frame': ({ addon }) => nth(addon, 'SERVER_SCREEN_FRAME', 5),
      'the computer’s sound on the speaker': async ({ sound }) => {
        await waitFor(async () => (await sound.defaultSpeaker()) === VIRTUAL_SPEAKER);
        await sound.playTone('default', 1000);
        await sound.waitForTone('speaker', 1000);
      },
    },
  },

  'a window share': {
    ...desktopShare,
    async prepare(machine) {
      const { addon } = await desktopShare.prepare(machine);
      const window = await machine.desktop.openWindow({ geometry: [100, 100, 320, 180], animate: true });
      return { addon, window, args: [window.id] };
    },
    start: ({ vireo }, id) => vireo.scShareWindow(id) === 0,
    moments: {
      'the first frame': ({ addon }) => nth(addon, 'SERVER_SCREEN_FRAME'),
      'the window’s end': async ({ addon, window }) => {
        await nth(addon, 'SERVER_SCREEN_FRAME');
        await window.close();
        await waitFor(
          () => addon.events.all('SCREEN_CAPTURE_STATUS').some(([status]) => status === 4),
          'the end',
        );
      },
    },
    listeners: { SERVER_SCREEN_FRAME: null, SCREEN_CAPTURE_STATUS: null },
  },

  'a capture card share with its sound': {
    ...desktopShare,
    services: ['desktop', 'sound', 'cameras', 'card'],
    async prepare(machine) {
      const { addon } = await desktopShare.prepare(machine);
      const { card, sound } = machine;
      await sound.addMicrophone(`usb-${card.serial}`);
      // A card can be shared once the first poll has found it.
      await waitFor(async () => (await addon.scShareCaptureCard(card.id, true)) === 0, 'the card');
      await addon.scShareStop();
      return { addon, args: [card.id] };
    },
    start: ({ vireo }, id) => vireo.scShareCaptureCard(id, true) === 0,
    moments: {
      'the first frame': ({ addon }) => nth(addon, 'SERVER_SCREEN_FRAME', 2),
      'the fifth frame': ({ addon }) => nth(addon, 'SERVER_SCREEN_FRAME', 6),
    },
    listeners: { SERVER_SCREEN_FRAME: null, SHARE_CAPTURE_CARD_SIZE: null },
  },

  'a microphone test': {
    addon: 'devicemanager',
    services: ['sound', 'cameras'],
    async prepare({ host, sound }) {
      const addon = await host.load('devicemanager');
      await addon.init(host.home, 0);
      await sound.playTone('room', 440);
      return { addon, args: [] };
    },
    start: ({ devicemanager }) => devicemanager.startMicrophoneTest() === 0,
    moments: {
      'the recording': ({ host }) => waitFor(() => recordings(host).length > 0, 'a recording'),
      'the playback': ({ sound }) => sound.waitForTone('speaker', 440),
    },
    listeners: { RECORDING_DEVICE_ADDED: ({ sound }) => sound.addMicrophone('headset') },
    leftovers: ({ host }) => recordings(host),
  },

  'a speaker test': {
    addon: 'devicemanager',
    services: ['sound', 'cameras'],
    async prepare({ host }) {
      const addon = await host.load('devicemanager');
      await addon.init(host.home, 0);
      return { addon, args: [tone(host, 'tone.wav', { hertz: 440 })] };
    },
    start: ({ devicemanager }, file) => devicemanager.startSpeakerTest(file) === 0,
    moments: {
      'the tone': ({ sound }) => sound.waitForTone('speaker', 440),
      'half a second of the tone': async ({ sound }) => {
        await sound.waitForTone('speaker', 440);
        await sound.record('speaker', 500);
      },
    },
    listeners: { PLAYBACK_DEVICE_ADDED: ({ sound }) => sound.addSpeaker('headphones') },
  },

  'the echo test': {
    addon: 'echotest',
    services: ['sound'],
    async prepare({ host }) {
      const addon = await host.load('echotest');
      await addon.init(host.home, 0);
      return {
        addon,
        // Beeps long enough that a busy machine hears each of them, and a silence long enough to measure the
        // room in: a test that could not measure it ends without its second beep.
        args: [
          tone(host, 'beep.wav', { seconds: 2, amplitude: 0.5 }),
          tone(host, 'mute.wav', { seconds: 2, amplitude: 0 }),
        ],
      };
    },
    start: ({ echotest }, beep, mute) => echotest.startEchoTest(beep, mute) === 0,
    moments: {
      'the first beep': ({ sound }) => sound.waitForTone('speaker', 1000),
      'the silence': async ({ sound }) => {
        await sound.waitForTone('speaker', 1000);
        await sound.waitForNoTone('speaker', 1000);
      },
      'the second beep': async ({ sound }) => {
        await sound.waitForTone('speaker', 1000);
        await sound.waitForNoTone('speaker', 1000);
        await sound.waitForTone('speaker', 1000);
      },
    },
    listeners: { LOG: null },
  },

  'sending a share key': {
    addon: 'uss',
    services: ['sound'],
    async prepare({ host, sound }) {
      // The microphone hears the key.
      await sound.send('pactl', 'set-default-sink', 'room');
      const addon = await host.load('uss');
      assert.equal(await addon.init(host.home, 0), 0);
      return { addon, args: ['ABCDEF'] };
    },
    // A receive answers within seconds, also when it heard nothing, so it starts after the listener of its
    // answer is there.
    start: ({ uss }, key) => uss.ussReceive(60_000) === 0 && uss.ussStart(key) === 0,
    moments: {
      'the key’s sound': ({ sound }) =>
        waitFor(
          async () => (await sound.record('microphone', 50)).some((it) => Math.abs(it) > 1000),
          'a key',
        ),
    },
    listeners: { USS_DATA: null },
  },

  'replaying a remote-control capture': {
    addon: 'remotecontrol',
    services: ['desktop'],
    async prepare({ host, desktop }) {
      const window = await desktop.openWindow({ geometry: [0, 0, 800, 600] });
      // The pointer waits in the middle until the replay moves it.
      await desktop.xdotool('mousemove', 400, 300, 'windowactivate', '--sync', window.id);
      const addon = await host.load('remotecontrol');
      await addon.CreateClient(0, host.home);
      // Shift is held over moves to the right, and then the replay waits for weeks.
      const moves = Array.from({ length: 100 }, (_, x) =>
        mouseRecord({ x, y: 300, button: 0 }, { delay: 2 }),
      );
      const pause = mouseRecord({ x: 100, y: 300, button: 0 }, { delay: FOR_WEEKS });
      fs.writeFileSync(capturePath(host.home), Buffer.concat([keyRecord(SHIFT, 1), ...moves, pause]));
      return { addon, window, args: [800, 600] };
    },
    start: ({ remotecontrol }, width, height) => remotecontrol.StartHost(width, height) === 0,
    moments: {
      'the first move': ({ window }) => waitFor(() => hasInput(window, /^motion (?!400 )/), 'a move'),
      'the long pause': ({ window }) => waitFor(() => hasInput(window, /^motion 100 /), 'the pause'),
    },
    async leftovers({ window }) {
      const count = async (pattern) => (await window.input()).filter((event) => pattern.test(event)).length;
      const shiftIsUp = async () => (await count(/^key-down ffe1 /)) === (await count(/^key-up ffe1 /));
      return (await waitFor(shiftIsUp, 'the release of Shift').catch(() => false)) ? [] : ['Shift held'];
    },
  },

  tips: {
    addon: 'widget',
    services: ['desktop'],
    async prepare({ host }) {
      const addon = await host.load('widget');
      assert.equal(await addon.initSDK(host.home, 0), 0);
      return { addon, args: [TIP_AREA] };
    },
    start: ({ widget }, area) =>
      [60_000, 100, 200].every(
        (timeout, i) => widget.createTipWindow(area, `tip ${i}`, timeout, 0) === i + 1,
      ),
    moments: {
      'the tips on the screen': ({ desktop }) => waitFor(() => tipIsShown(desktop), 'a tip on the screen'),
      'the first timeout': ({ addon }) => nth(addon, 'ON_TIPS_WINDOW_CALLBACK'),
    },
    listeners: { ON_TIPS_WINDOW_CALLBACK: null },
  },

  'logging on several threads': {
    addon: 'crash-probe',
    services: [],
    async prepare({ host }) {
      const addon = await host.load(binPath('crash-probe.node'));
      assert.equal(await addon.createLogger('TEXT', host.home, 0), 0);
      assert.equal(await addon.createLogger('STORE', host.home, 1), 0);
      return { addon, args: [] };
    },
    start: (addons) => ['TEXT', 'STORE'].every((name) => addons['crash-probe'].logOnThreads(name, 3) ?? true),
    moments: {
      'the first lines': ({ host }) => waitFor(() => readLogs(host.home).includes('thread 2 line'), 'a line'),
    },
    listeners: { LOG: null },
  },
};

module.exports = { ACTIVITIES };
