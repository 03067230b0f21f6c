// The devices that the engine uses, as the addon chooses them for the real engine, with emulated cameras.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const { testCameras } = require('../../../tests/support/cameras');
const { privateCrashQueue } = require('../../../tests/support/crash-queue');
const { startHost } = require('../../../tests/support/host');
const { waitFor } = require('../../../tests/support/wait');

test('a later init takes the camera that was plugged in since the first, as the first takes one', async (t) => {
  const cameras = testCameras(t);
  const host = startHost(t, { env: { ...privateCrashQueue(t).env, ...cameras.env } });
  const vireo = await host.load('vireo', []);
  const init = () => vireo.init('app', host.home, 'server', true, 0);
  assert.equal(await init(), 0);
  assert.equal(await vireo.getVideoDevice(), '');

  const front = cameras.plug({ id: 'front' });
  assert.equal(await init(), 0);
  await waitFor(async () => (await vireo.getVideoDevice()) === front.id);
});
