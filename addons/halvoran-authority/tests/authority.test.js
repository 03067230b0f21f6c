'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { startDesktop } = require('../../../tests/support/desktop');
const { readLogs } = require('../../../tests/support/files');
const { fakeHardware } = require('../../../tests/support/hardware');
const { startHost } = require('../../../tests/support/host');
const { startSoundServer } = require('../../../tests/support/sound');

const desktopStatus = async (authority) => [
  await authority.getScreenRecordAuthorizationStatus(),
  await authority.getAccessibilityAuthorizationStatus(),
];

const deviceStatus = async (authority) => [
  await authority.getMicrophoneAuthorizationStatus(),
  await authority.getCameraAuthorizationStatus(),
];

test('the screen and accessibility are granted exactly while there is a display', async (t) => {
  const headless = await startHost(t).load('authority');
  assert.equal(await headless.openAccessibilityAuthorization(), undefined);
  assert.deepEqual(await desktopStatus(headless), ['no-permission', 'no-permission']);

  const desktop = await startDesktop(t);
  const authority = await startHost(t, { env: desktop.env }).load('authority');
  assert.deepEqual(await desktopStatus(authority), ['granted', 'granted']);
  await desktop.send('kill');
  assert.deepEqual(await desktopStatus(authority), ['no-permission', 'no-permission']);
  await desktop.send('start');
  assert.deepEqual(await desktopStatus(authority), ['granted', 'granted']);
});

test('the devices are unknown before init, and the microphone also without a sound server', async (t) => {
  const [sound, hardware] = [await startSoundServer(t), await fakeHardware(t)];
  const host = startHost(t, { env: { ...sound.env, ...hardware.env } });
  const authority = await host.load('authority');
  assert.deepEqual(await deviceStatus(authority), ['unknown', 'unknown']);

  for (let calls = 0; calls < 2; ++calls) {
    assert.equal(await authority.init(host.home, 0), 0);
    assert.deepEqual(await deviceStatus(authority), ['granted', 'granted']);
  }
  await sound.send('kill');
  assert.deepEqual(await deviceStatus(authority), ['unknown', 'granted']);
  assert.match(readLogs(host.home), /RecordingAuthorizedStatus fail\n.*auth status:unknown/);
});
