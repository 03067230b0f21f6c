'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const { readLogs } = require('../../../tests/support/files');
const { startHost } = require('../../../tests/support/host');
const { startSoundServer } = require('../../../tests/support/sound');
const { writeTone } = require('../../../tests/support/wav');
const { waitFor } = require('../../../tests/support/wait');

const [NO_ECHO, ECHO, NO_VERDICT] = [0, 2, 3];

/** How long `call` took to be answered. */
async function timed(call) {
  const start = performance.now();
  await call();
  return performance.now() - start;
}
const HERTZ = 1000;

/** An initialised addon whose microphone does not hear its speaker, and the files for a test. */
async function setUp(t) {
  const sound = await startSoundServer(t);
  const host = startHost(t, { env: sound.env });
  const echo = await host.load('echotest');
  await echo.init(host.home, 0);
  const wav = (name, seconds, amplitude) =>
    writeTone(path.join(host.home, name), { hertz: HERTZ, seconds, amplitude });
  const [beep, mute] = [wav('beep.wav', 1, 0.5), wav('mute.wav', 2, 0)];
  return {
    sound,
    host,
    echo,
    wav,
    beep,
    mute,
    async run(...files) {
      assert.equal(await echo.startEchoTest(...(files.length ? files : [beep, mute])), 0);
      const [status, levels] = await echo.events.next('ECHO_TEST_RESULT');
      return { status, ...levels };
    },
  };
}

describe('the echo test', { concurrency: 4 }, () => {
  test('finds no echo when the microphone does not hear the speaker', async (t) => {
    const { sound, run } = await setUp(t);
    await sound.playTone('room', 200, 0.01);
    const { status, maxNoiseValue, maxResidualValue } = await run();
    assert.equal(status, NO_ECHO);
    for (const level of [maxNoiseValue, maxResidualValue]) assert.ok(level > 0 && level < 0.008, `${level}`);
  });

  test('finds the echo when it does, and says so once', async (t) => {
    const { sound, echo, run } = await setUp(t);
    await sound.send('pactl', 'set-default-sink', 'room');
    const { status, maxResidualValue } = await run();
    assert.equal(status, ECHO);
    assert.ok(maxResidualValue > 0.04);
    await sound.waitForNoTone('room', HERTZ);
    assert.equal(echo.events.all('ECHO_TEST_RESULT').length, 1);
    await echo.events.next('LOG', (_, text) => /echoTestResult errCode:2 maxNoise:0\.\d{6} /.test(text));
  });

  test('measures the microphone that becomes the default on the way', async (t) => {
    const { sound, host, echo, wav, mute } = await setUp(t);
    await sound.addMicrophone('near', 'speaker');
    assert.equal(await echo.startEchoTest(wav('long.wav', 3, 0.5), mute), 0);
    await waitFor(() => readLogs(host.home).includes('Stage3'));
    await sound.send('pactl', 'set-default-source', 'near');
    const [status, { maxResidualValue }] = await echo.events.next('ECHO_TEST_RESULT');
    assert.equal(status, ECHO);
    assert.ok(maxResidualValue > 0.04, `${maxResidualValue}`);
  });

  test('gives a verdict on a microphone of any rate and any number of channels', async (t) => {
    const { sound, run } = await setUp(t);
    for (const [rate, channels] of [
      [96_000, 6],
      [8000, 1],
    ]) {
      const id = `mic-${rate}-${channels}`;
      const format = [`rate=${rate}`, `channels=${channels}`];
      await sound.send(
        'pactl',
        'load-module',
        'module-remap-source',
        `source_name=${id}`,
        'master=room.monitor',
        ...format,
      );
      await sound.send('pactl', 'set-default-source', id);
      await sound.send('pactl', 'set-default-sink', 'speaker');
      // The faint background comes afresh, since the server moves a tone along with the default.
      await sound.send('quiet');
      await sound.playTone('room', 200, 0.01);
      const quiet = await run();
      const faint = quiet.maxNoiseValue > 0 && quiet.maxNoiseValue < 0.008;
      assert.deepEqual([quiet.status, faint], [NO_ECHO, true], `${id} ${quiet.maxNoiseValue}`);
      await sound.send('pactl', 'set-default-sink', 'room');
      const heard = await run();
      const loud = heard.maxResidualValue > 0.04;
      assert.deepEqual([heard.status, loud], [ECHO, true], `${id} ${heard.maxResidualValue}`);
    }
  });

  test('gives no verdict in noise', async (t) => {
    const { sound, run } = await setUp(t);
    await sound.send('noise', 'room', 0.2);
    const { status, maxNoiseValue } = await run();
    assert.equal(status, NO_VERDICT);
    assert.ok(maxNoiseValue > 0.02);
  });

  test('gives no verdict when a file or a device is of no use', async (t) => {
    const { sound, host, wav, mute, run } = await setUp(t);
    const blip = wav('blip.wav', 0.05, 0.5);
    const text = path.join(host.home, 'text.wav');
    fs.writeFileSync(text, 'not a sound');
    const pipe = path.join(host.home, 'pipe.wav');
    execFileSync('mkfifo', [pipe]);
    const failed = { status: NO_VERDICT, maxNoiseValue: 0, maxResidualValue: 0 };

    assert.deepEqual(await run(text, mute), failed);
    assert.deepEqual(await run(blip, pipe), failed);
    await sound.remove('microphone');
    assert.deepEqual(await run(blip, mute), failed);
    assert.match(readLogs(host.home), /aborted: recording does not start/);
    await sound.send('kill');
    assert.deepEqual(await run(blip, mute), failed);
  });

  test('gives no verdict when the microphone is unplugged on the way', async (t) => {
    const { sound, host, echo, wav, mute } = await setUp(t);
    assert.equal(await echo.startEchoTest(wav('long.wav', 3, 0.5), mute), 0);
    await waitFor(() => readLogs(host.home).includes('Stage3'));
    await sound.remove('microphone');
    assert.equal((await echo.events.next('ECHO_TEST_RESULT'))[0], NO_VERDICT);
  });

  test('gives no verdict when the sound server dies on the way', async (t) => {
    const { sound, echo, wav, mute } = await setUp(t);
    assert.equal(await echo.startEchoTest(wav('long.wav', 40, 0.5), mute), 0);
    await sound.send('kill');
    assert.equal((await echo.events.next('ECHO_TEST_RESULT'))[0], NO_VERDICT);
  });

  test('init spends at most one time-out on a sound server that does not answer, and a later init none', async (t) => {
    const { sound, host, echo } = await setUp(t);
    // Another process meets the same silence, and tells what one time-out costs.
    const witness = startHost(t, { env: sound.env });
    const manager = await witness.load('devicemanager');
    await manager.init(witness.home, 0);

    await sound.send('freeze');
    const [timeOut, first] = await Promise.all([
      timed(() => manager.getRecordingDevice()),
      timed(() => echo.init(host.home, 0)),
    ]);
    assert.ok(first < 1.5 * timeOut, `init took ${first} ms, a time-out ${timeOut} ms`);
    const again = await timed(() => echo.init(host.home, 0));
    assert.ok(again < timeOut / 2, `a later init took ${again} ms`);
    await sound.send('thaw');
  });

  test('leaves nothing behind when it is stopped, or initialised again', async (t) => {
    const { sound, host, echo, wav, mute } = await setUp(t);
    const files = { blip: wav('blip.wav', 0.01, 0.5), long: wav('long.wav', 40, 0.5), mute };
    const answer = await host.run(({ echotest }, { blip, long, mute }) => {
      echotest.startEchoTest(blip, mute);
      // The end of the file is queued while the main thread is held.
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 500);
      echotest.stopEchoTest();
      return echotest.startEchoTest(long, mute);
    }, files);
    assert.equal(answer, 0);
    await sound.waitForTone('speaker', HERTZ);
    assert.equal(await echo.startEchoTest(files.long, mute), 5);

    await echo.init(host.home, 0);
    await sound.waitForNoTone('speaker', HERTZ);
    assert.doesNotMatch(readLogs(host.home), /Stage2/);
    assert.deepEqual(echo.events.all('ECHO_TEST_RESULT'), []);
    assert.equal(await echo.startEchoTest(files.long, mute), 0);
    await sound.waitForTone('speaker', HERTZ);
  });

  test('refuses to start before init, and without its files', async (t) => {
    const host = startHost(t);
    const echo = await host.load('echotest');
    assert.equal(await echo.stopEchoTest(), 0);
    assert.equal(await echo.startEchoTest(__filename, __filename), 9);

    await echo.init(host.home, 0);
    assert.equal(await echo.startEchoTest('no-beep.wav', 'no-mute.wav'), 7);
    assert.equal(await echo.startEchoTest(__filename, 'missing.wav'), 7);
    assert.deepEqual(readLogs(host.home).match(/(?<=Invalid file = ).*/g), ['no-beep.wav', 'missing.wav']);
  });
});
