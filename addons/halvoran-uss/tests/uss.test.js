'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const { startHost } = require('../../../tests/support/host');
const { startSoundServer } = require('../../../tests/support/sound');
const { waitFor } = require('../../../tests/support/wait');

const [RECEIVED, TIMED_OUT] = [0, -2];

async function startClient(t, env) {
  const host = startHost(t, { env });
  const uss = await host.load('uss');
  assert.equal(await uss.init(host.home, 0), 0);
  return uss;
}

/** Listens again and again, as a client does, until it hears a key other than `stale`. */
function nextKey(uss, stale) {
  return waitFor(async () => {
    assert.equal(await uss.ussReceive(3000), 0);
    const [code, key] = await uss.events.next('USS_DATA');
    return code === RECEIVED && key !== stale && key;
  });
}

describe('the share key', { concurrency: true }, () => {
  test('goes from one process through speaker and microphone to another, and can be changed', async (t) => {
    const sound = await startSoundServer(t);
    await sound.send('pactl', 'set-default-sink', 'room');
    await sound.send('noise', 'room', 0.05);
    const [sender, listener] = [await startClient(t, sound.env), await startClient(t, sound.env)];

    assert.equal(await sender.ussStart('abcdef'), -1);
    assert.equal(await sender.ussStart('ABCDEF'), 0);
    assert.equal(await sender.ussStart('SECOND'), -1);
    assert.equal(await sender.ussUpdate('no key'), 0);
    assert.equal(await nextKey(listener), 'ABCDEF');

    assert.equal(await sender.ussUpdate('ZQXJKV'), 0);
    assert.equal(await nextKey(listener, 'ABCDEF'), 'ZQXJKV');

    assert.equal(await sender.ussStop(), 0);
    await waitFor(async () => (await sound.record('room', 100)).every((sample) => Math.abs(sample) < 8000));
    assert.equal(await sender.ussStart('SECOND'), 0);
    // Both processes now exit while they play and record.
    assert.equal(await listener.ussReceive(60_000), 0);
  });

  test('times out in silence, and a stopped receive says nothing', async (t) => {
    const uss = await startClient(t, (await startSoundServer(t)).env);
    assert.equal(await uss.ussReceive(60_000), 0);
    assert.equal(await uss.ussReceive(0), -1);
    assert.equal(await uss.ussReceiveStop(), 0);

    const start = Date.now();
    assert.equal(await uss.ussReceive(3000), 0);
    assert.deepEqual(await uss.events.next('USS_DATA'), [TIMED_OUT, '']);
    assert.ok(Date.now() - start >= 3000);
    assert.equal(uss.events.all('USS_DATA').length, 1);
  });

  test('fails to start without a sound server, and works once it is back', async (t) => {
    const sound = await startSoundServer(t);
    const uss = await startClient(t, sound.env);
    await sound.send('kill');
    assert.equal(await uss.ussStart('ABCDEF'), -1);
    assert.equal(await uss.ussReceive(1000), -1);
    assert.equal(await uss.ussUpdate('ABCDEF'), 0);

    await sound.send('restart');
    assert.equal(await uss.ussStart('ABCDEF'), 0);
    assert.equal(await uss.ussReceive(500), 0);
    await sound.send('kill');
    assert.deepEqual(await uss.events.next('USS_DATA'), [TIMED_OUT, '']);
    assert.equal(await uss.ussStop(), 0);
  });
});
