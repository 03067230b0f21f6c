'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const { setTimeout: sleep } = require('node:timers/promises');
const { readLogs, tempDir } = require('../../../tests/support/files');
const { waitFor } = require('../../../tests/support/wait');
const { writeTone } = require('../../../tests/support/wav');
const { startManager } = require('./manager');

const RECORDING = /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \+0000-HalvoranMicTestTempFile\.wav$/;

const recordings = (host) => fs.readdirSync(host.home).filter((name) => RECORDING.test(name));
const isPlaying = async (sound) =>
  (await sound.send('pactl', 'list', 'short', 'sink-inputs')).includes('protocol-native');

const toneFile = (t, hertz, seconds, sampleRate) =>
  writeTone(path.join(tempDir(t), 'tone.wav'), { hertz, seconds, sampleRate });

describe('the microphone test', { concurrency: true }, () => {
  test('records into a private file, plays it back and deletes it', async (t) => {
    const { sound, host, manager } = await startManager(t);
    await sound.playTone('room', 440);
    await sound.waitForTone('microphone', 440);

    assert.equal(await manager.startMicrophoneTest(), 0);
    assert.equal(await manager.startMicrophoneTest(), -1);
    assert.equal(fs.statSync(path.join(host.home, recordings(host)[0])).mode & 0o777, 0o600);

    await sound.waitForTone('speaker', 440);
    await waitFor(() => recordings(host).length === 0);
    await sound.waitForNoTone('speaker', 440);
    assert.equal(await manager.startMicrophoneTest(), 0);
  });

  test('records the microphone that becomes the default while it records', async (t) => {
    const { sound, manager } = await startManager(t, async ({ sound }) => {
      await sound.addSpeaker('tv');
      await sound.addMicrophone('near', 'tv');
    });
    await sound.playTone('tv', 440);
    assert.equal(await manager.startMicrophoneTest(), 0);
    await sound.send('pactl', 'set-default-source', 'near');
    assert.equal(await manager.getRecordingDevice(), 'near');
    await sound.waitForTone('speaker', 440);
  });

  test('ends for good, without its file, when stopped in any way or when it cannot start', async (t) => {
    const { sound, host, manager } = await startManager(t);
    for (const stop of [() => manager.stopMicrophoneTest(), () => manager.init(host.home, 0)]) {
      assert.equal(await manager.startMicrophoneTest(), 0);
      await stop();
      assert.deepEqual(recordings(host), []);
    }
    await sound.remove('microphone');
    assert.equal(await manager.startMicrophoneTest(), -1);
    assert.deepEqual(recordings(host), []);

    await host.run(() => require('node:timers/promises').setTimeout(4200)); // past the timer, on the same loop
    assert.doesNotMatch(readLogs(host.home), /stop record and start play/);

    await sound.addMicrophone('microphone');
    assert.equal(await manager.startMicrophoneTest(), 0);
    assert.deepEqual(await host.exit(3), { code: 3, signal: null });
    assert.deepEqual(recordings(host), []);
  });

  test('returns to idle when it cannot play back', async (t) => {
    const { sound, host, manager } = await startManager(t);
    assert.equal(await manager.startMicrophoneTest(), 0);
    await sound.send('kill');
    await waitFor(() => recordings(host).length === 0);

    await sound.send('restart');
    assert.equal(await manager.startMicrophoneTest(), 0);
  });

  test('can be stopped while it plays back', async (t) => {
    const { sound, host, manager } = await startManager(t);
    assert.equal(await manager.startMicrophoneTest(), 0);
    await waitFor(() => isPlaying(sound));
    assert.equal(await manager.stopMicrophoneTest(), 0);
    assert.deepEqual(recordings(host), []);
    await waitFor(async () => !(await isPlaying(sound)));
  });
});

describe('playback', { concurrency: true }, () => {
  test('the speaker test loops until it is stopped, replaced, or met by a second init', async (t) => {
    const { sound, host, manager } = await startManager(t);
    const file = toneFile(t, 600, 0.05);
    const stops = [
      () => manager.stopSpeakerTest(),
      () => manager.init(host.home, 0),
      async () => assert.equal(await manager.startSpeakerTest(__filename), -1),
    ];
    for (const stop of stops) {
      assert.equal(await manager.startSpeakerTest(file), 0);
      await sleep(200); // longer than the file
      await sound.waitForTone('speaker', 600);
      await stop();
      await sound.waitForNoTone('speaker', 600);
    }
  });

  test('a single play has the pitch of its file and stops by itself', async (t) => {
    const { sound, manager } = await startManager(t);
    assert.equal(await manager.startPlayAudio(toneFile(t, 1000, 3, 22_050), 2 ** 32), 0);
    await sound.waitForTone('speaker', 1000);
    await waitFor(async () => !(await isPlaying(sound)));
  });

  test('the end of one file does not stop the file that has replaced it', async (t) => {
    const { sound, host } = await startManager(t);
    await host.run(
      ({ devicemanager }, short, looped) => {
        devicemanager.startPlayAudio(short, 1);
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 500); // its end waits for this thread
        devicemanager.startPlayAudio(looped, 0);
      },
      toneFile(t, 600, 0.01),
      toneFile(t, 1000, 0.05),
    );
    await sound.waitForTone('speaker', 1000);
  });
});
