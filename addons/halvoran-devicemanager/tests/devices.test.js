'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { testCameras } = require('../../../tests/support/cameras');
const { readLogs } = require('../../../tests/support/files');
const { plugHeadset } = require('../../../tests/support/hardware/headset');
const { startHost } = require('../../../tests/support/host');
const { waitFor } = require('../../../tests/support/wait');
const { startManager } = require('./manager');

const ids = (devices) => devices.map((device) => device.deviceID);

/** What a call of `addon` answers, and how long the answer took to come. */
async function timed(addon, name, ...args) {
  const start = performance.now();
  const answer = await addon[name](...args);
  return { answer, ms: performance.now() - start };
}

test('without init, and without any device, every call is reported and answers safely', async (t) => {
  const calls = [
    ['getVideoDevice', [], ''],
    ['getRecordingDevice', [], ''],
    ['getPlaybackDevice', [], ''],
    ['getVideoDevices', [], []],
    ['getRecordingDevices', [], []],
    ['getPlaybackDevices', [], []],
    ['getCaptureCardSignals', [], []],
    ['setVideoDevice', ['a'], -1, 'deviceId:a '],
    ['setPlaybackDevice', ['a', false], -1, 'deviceId:a setSystemDefaultDevice:0 '],
    ['setRecordingDevice', ['a', true], -1, 'deviceId:a setSystemDefaultDevice:1 '],
    ['setPlaybackDeviceVolume', [5], -1, 'volume:5 '],
    ['setRecordingDeviceVolume', [5], -1, 'volume:5 '],
    ['setSystemPlayoutDeviceVolume', [5], -1, 'volume:5 '],
    ['getPlaybackDeviceVolume', [], 0],
    ['getRecordingDeviceVolume', [], 0],
    ['startMicrophoneTest', [], -1],
    ['stopMicrophoneTest', [], 0],
    ['startSpeakerTest', ['a.wav'], -1, 'filePath:a.wav '],
    ['startPlayAudio', ['a.wav', 2], -1, 'filePath:a.wav mode:2 '],
    ['setCurrentPlaybackMute', [true], -1],
    ['setCurrentRecordingMute', [true], -1],
  ];
  const host = startHost(t, { env: testCameras(t).env });
  const manager = await host.load('devicemanager');
  const callAll = async () => {
    for (const [name, args, result] of calls) assert.deepEqual(await manager[name](...args), result, name);
    for (const [name, , , report = ''] of calls) {
      await manager.events.next('LOG', (_, text) => text.endsWith(`apiName:${name} ${report}`));
    }
  };
  await callAll();
  assert.deepEqual([await manager.stopSpeakerTest(), await manager.stopPlayAudio()], [-1, -1]);

  await manager.init(host.home, 0);
  assert.deepEqual(await manager.events.next('ON_WARNING'), [[3, 4, 5]]);
  assert.match(readLogs(host.home), /\[DEVICE\]: Device Initialize Abnormal: playoutDevice not Available!/);
  await callAll();
});

test('lists, describes and selects the devices, and warns of nothing when all are there', async (t) => {
  const { sound, manager } = await startManager(t, async ({ sound, cameras }) => {
    cameras.plug({ id: 'front', name: 'Front', kind: 'builtin' });
    cameras.plug({ id: 'rear' });
    await sound.addMicrophone('buds', 'room', {
      'device.description': 'My Buds',
      'device.bus': 'bluetooth',
      'device.serial': 'S1',
      'device.vendor.id': '2abf',
      'device.product.id': '0505',
    });
    await sound.send('pactl', 'set-default-source', 'microphone');
  });

  assert.deepEqual((await manager.getRecordingDevices()).at(-1), {
    deviceName: 'My Buds',
    deviceID: 'buds',
    deviceSerialNumber: 'S1',
    deviceVid: 0x2abf,
    devicePid: 0x0505,
    type: 'RECORD',
    isBuiltin: false,
    isBluetooth: true,
    isDisplayAudio: false,
    isVirtual: false,
    isUnknown: false,
    canGetVolume: true,
    canSetVolume: true,
  });
  const summary = (devices) => devices.map(({ type, deviceID }) => `${type} ${deviceID}`).sort();
  assert.deepEqual(summary(await manager.getVideoDevices()), ['CAMERA front', 'CAMERA rear']);
  assert.deepEqual(summary(await manager.getPlaybackDevices()), ['PLAYBACK room', 'PLAYBACK speaker']);

  assert.equal(await manager.setVideoDevice('rear'), 0);
  assert.equal(await manager.setRecordingDevice('buds', false), 0);
  assert.equal(await manager.setPlaybackDevice('room', false), 0);
  assert.equal(await manager.setPlaybackDevice('nothing', true), -1);
  assert.deepEqual(
    [await manager.getVideoDevice(), await manager.getRecordingDevice(), await manager.getPlaybackDevice()],
    ['rear', 'buds', 'room'],
  );
  assert.equal(await sound.defaultSpeaker(), 'speaker');
  assert.equal(await manager.setPlaybackDevice('room', true), 0);
  assert.equal(await sound.defaultSpeaker(), 'room');

  await manager.events.next('LOG', (_, text) => text.includes('apiName:getVideoDevice '));
  assert.deepEqual(manager.events.all('ON_WARNING'), []);
});

test('sets volumes and mutes on the sound server, and reports changes whoever makes them', async (t) => {
  const { sound, manager } = await startManager(t);
  await manager.setPlaybackDevice('room', false);

  assert.equal(await manager.setPlaybackDeviceVolume(2 ** 32 + 50), 0);
  await manager.events.next('LOG', (_, text) =>
    text.endsWith(`apiName:setPlaybackDeviceVolume volume:${2 ** 32 + 50} `),
  );
  assert.equal(await manager.setPlaybackDeviceVolume(101), -1);
  assert.equal(await manager.setSystemPlayoutDeviceVolume(20), 0);
  assert.equal(await manager.getPlaybackDeviceVolume(), 50);
  assert.match(await sound.send('pactl', 'get-sink-volume', 'speaker'), / 20%/);
  assert.deepEqual(await manager.events.next('PLAYBACK_VOLUME_CHANGE'), [50]);

  assert.equal(await manager.setRecordingDeviceVolume(30), 0);
  assert.deepEqual(await manager.events.next('RECORDER_VOLUME_DECREACE'), [30]);
  await sound.send('pactl', 'set-source-volume', 'microphone', '80%');
  assert.deepEqual(await manager.events.next('RECORDER_VOLUME_INCREACE'), [80]);
  assert.equal(await manager.getRecordingDeviceVolume(), 80);

  for (const mute of [true, false]) {
    assert.equal(await manager.setCurrentPlaybackMute(mute), 0);
    assert.equal(await sound.send('pactl', 'get-sink-mute', 'room'), `Mute: ${mute ? 'yes' : 'no'}`);
  }
});

test('reports the volume of the speaker that stands in for the chosen one, and of the chosen one back', async (t) => {
  const { sound, manager } = await startManager(t, async ({ sound }) => {
    await sound.addSpeaker('tv');
    await sound.send('pactl', 'set-sink-volume', 'tv', '40%');
    await sound.send('pactl', 'set-sink-volume', 'speaker', '70%');
  });
  assert.equal(await manager.setPlaybackDevice('tv', false), 0);
  assert.equal(await manager.getPlaybackDeviceVolume(), 40);

  await sound.remove('tv');
  assert.deepEqual(await manager.events.next('PLAYBACK_VOLUME_CHANGE'), [70]);
  assert.equal(await manager.getPlaybackDeviceVolume(), 70);
  await sound.addSpeaker('tv');
  assert.deepEqual(await manager.events.next('PLAYBACK_VOLUME_CHANGE'), [100]);
  assert.equal(await manager.getPlaybackDeviceVolume(), 100);
  // A new default is no change of the current speaker while the chosen one is there.
  await sound.send('pactl', 'set-default-sink', 'room');
  await sound.send('pactl', 'set-sink-volume', 'tv', '30%');
  assert.deepEqual(await manager.events.next('PLAYBACK_VOLUME_CHANGE'), [30]);
  assert.deepEqual(manager.events.all('PLAYBACK_VOLUME_CHANGE'), [[70], [100], [30]]);
});

test('reports every kind of device that comes and goes, with the lists before and after', async (t) => {
  const plugFirstCard = ({ hardware }) => hardware.plugCard({ serial: 'A', signal: true });
  const { sound, cameras, hardware, prepared: first, manager } = await startManager(t, plugFirstCard);
  const expectChange = async (event, ...lists) => {
    const change = await manager.events.next(event);
    assert.deepEqual(
      change.map((devices) => ids(devices).sort()),
      lists,
      event,
    );
  };
  assert.deepEqual(await manager.events.next('ON_WARNING'), [[5]]);

  const camera = cameras.plug({ id: 'front' });
  await expectChange('VIDEO_DEVICE_ADDED', ['front'], [], ['front']);
  camera.unplug();
  await expectChange('VIDEO_DEVICE_REMOVE', ['front'], ['front'], []);

  await sound.addMicrophone('new');
  await expectChange('RECORDING_DEVICE_ADDED', ['new'], ['microphone'], ['microphone', 'new']);
  await sound.remove('new');
  await expectChange('RECORDING_DEVICE_REMOVE', ['new'], ['microphone', 'new'], ['microphone']);

  await sound.addSpeaker('tv');
  await expectChange('PLAYBACK_DEVICE_ADDED', ['tv'], ['room', 'speaker'], ['room', 'speaker', 'tv']);
  await sound.remove('tv');
  await expectChange('PLAYBACK_DEVICE_REMOVE', ['tv'], ['room', 'speaker', 'tv'], ['room', 'speaker']);

  // Cards that the first poll finds are not reported, so the next one is plugged in only after that.
  await waitFor(async () => ids(await manager.getCaptureCardSignals()).includes(first.id));
  await first.setSignal(false);
  await expectChange('CAPTURE_CARD_SIGNAL_REMOVE', [first.id], [first.id], []);
  const next = await hardware.plugCard({ serial: 'B', signal: true });
  await expectChange('CAPTURE_CARD_SIGNAL_ADDED', [next.id], [], [next.id]);
  await expectChange('CAPTURE_CARD_DEVICE_ADDED', [next.id], [first.id], [first.id, next.id]);
  await first.unplug();
  await expectChange('CAPTURE_CARD_DEVICE_REMOVE', [first.id], [first.id, next.id], [next.id]);
});

test("follows the mute button and sets the light of the current microphone's headset", async (t) => {
  const {
    prepared: headset,
    host,
    manager,
  } = await startManager(t, async ({ sound, hardware }) => {
    await sound.addMicrophone('usb-A1B2-mono');
    return plugHeadset(hardware, { serial: 'A1B2' });
  });
  assert.equal(await manager.setRecordingDevice('usb-A1B2-mono', false), 0);
  assert.equal(await headset.nextLight(), false);

  for (const mute of [true, false]) {
    await headset.setMuted(mute);
    assert.deepEqual(await manager.events.next('RECORDING_MUTE_STATE_CHANGE'), [mute]);
  }
  assert.equal(await manager.setCurrentRecordingMute(true), 0);
  assert.equal(await headset.nextLight(), true);
  assert.equal(await manager.setRecordingDevice('nothing', false), -1);
  assert.equal(await headset.nextLight(), false);

  await manager.setRecordingDevice('microphone', false);
  await headset.setMuted(true);
  await waitFor(() =>
    readLogs(host.home).includes('microphone mute callback endPointId:microphone,deviceId:A1B2 not match'),
  );
  assert.equal(manager.events.all('RECORDING_MUTE_STATE_CHANGE').length, 2);
});

test('a sound server that stops answering costs one time-out, and its devices come back with it', async (t) => {
  const { sound, host, manager } = await startManager(t);
  assert.equal(await manager.getRecordingDevice(), 'microphone');

  await sound.send('freeze');
  const first = await timed(manager, 'getRecordingDevice');
  assert.equal(first.answer, '');
  const calls = [
    ['getRecordingDevice', [], ''],
    ['getPlaybackDevice', [], ''],
    ['getRecordingDevices', [], []],
    ['getPlaybackDevices', [], []],
    ['setRecordingDevice', ['microphone', false], -1],
    ['setPlaybackDevice', ['room', true], -1],
    ['setPlaybackDeviceVolume', [5], -1],
    ['setSystemPlayoutDeviceVolume', [5], -1],
    ['getRecordingDeviceVolume', [], 0],
    ['setCurrentPlaybackMute', [true], -1],
    ['startSpeakerTest', [__filename], -1],
    ['stopPlayAudio', [], 0],
    ['init', [host.home, 0], undefined],
    ['getRecordingDevices', [], []],
    ['init', [host.home, 0], undefined],
  ];
  let later = 0;
  for (const [name, args, expected] of calls) {
    const { answer, ms } = await timed(manager, name, ...args);
    assert.deepEqual(answer, expected, name);
    later += ms;
  }
  // The first call waited for the server; all the others together took less than that once.
  assert.ok(later < first.ms, `${later} ms after ${first.ms} ms`);

  await sound.send('thaw');
  await waitFor(async () => ids(await manager.getRecordingDevices()).includes('microphone'));
  assert.deepEqual(ids(await manager.getPlaybackDevices()).sort(), ['room', 'speaker']);
  assert.equal(await manager.getRecordingDevice(), 'microphone');
  assert.equal(await manager.setPlaybackDeviceVolume(40), 0);
});

test('init spends at most one time-out on a sound server that does not answer, and a later init none', async (t) => {
  const { sound, host, manager } = await startManager(t);
  // Another process meets the same silence, and tells what one time-out costs.
  const witness = startHost(t, { env: sound.env });
  const other = await witness.load('devicemanager');
  await other.init(witness.home, 0);

  await sound.send('freeze');
  const [timeOut, first] = await Promise.all([
    timed(other, 'getRecordingDevice'),
    timed(manager, 'init', host.home, 0),
  ]);
  assert.ok(first.ms < 1.5 * timeOut.ms, `init took ${first.ms} ms, a time-out ${timeOut.ms} ms`);
  assert.deepEqual(await manager.events.next('ON_WARNING', (codes) => codes.includes(3)), [[3, 4, 5]]);
  const again = await timed(manager, 'init', host.home, 0);
  assert.ok(again.ms < timeOut.ms / 2, `a later init took ${again.ms} ms`);

  await sound.send('thaw');
  await waitFor(async () => ids(await manager.getRecordingDevices()).includes('microphone'));
});
