// The tests of a client's sound settings: whether the microphone hears the speaker (the echo test), and the
// microphone test, which records four seconds and plays them back.
//
//   node node_modules/halvoran/examples/sound-tests/main.js
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const devices = require('halvoran/devicemanager');
const echo = require('halvoran/echotest');

const VERDICTS = [
  'the microphone does not hear the speaker',
  'the recording could not be analysed',
  'the microphone hears the speaker',
  'no verdict: the room is too noisy, or a device failed',
];

/** A WAV file of 16-bit mono samples at 48 kHz. */
function writeWav(file, samples) {
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + 2 * samples.length, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20); // integer samples
  header.writeUInt16LE(1, 22); // one channel
  header.writeUInt32LE(48000, 24);
  header.writeUInt32LE(2 * 48000, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(2 * samples.length, 40);
  const body = Buffer.alloc(2 * samples.length);
  samples.forEach((sample, index) => body.writeInt16LE(Math.round(sample * 32767), 2 * index));
  fs.writeFileSync(file, Buffer.concat([header, body]), { mode: 0o600 });
}

const folder = path.join(os.homedir(), '.halvoran-example', `${process.pid}`);
fs.mkdirSync(folder, { recursive: true, mode: 0o700 });
const beep = path.join(folder, 'beep.wav');
const silence = path.join(folder, 'silence.wav');
writeWav(
  beep,
  Array.from({ length: 48000 }, (_, i) => 0.5 * Math.sin((2 * Math.PI * 1000 * i) / 48000)),
);
writeWav(silence, new Array(2 * 48000).fill(0));

function microphoneTest() {
  devices.init(folder, 0);
  if (devices.startMicrophoneTest() !== 0) throw new Error('the microphone test cannot start');
  console.log('microphone test: say something; it is played back in four seconds');
  // Four seconds of recording and four of playing back.
  setTimeout(() => {
    devices.stopMicrophoneTest();
    console.log('microphone test: done');
    process.exit(0);
  }, 8500);
}

echo.init(folder, 0);
echo.on('ECHO_TEST_RESULT', (status, { maxNoiseValue, maxResidualValue }) => {
  console.log(`echo test: ${VERDICTS[status]}`);
  console.log(
    `echo test: background ${maxNoiseValue.toFixed(3)}, while beeping ${maxResidualValue.toFixed(3)}`,
  );
  microphoneTest();
});
if (echo.startEchoTest(beep, silence) !== 0) throw new Error('the echo test cannot start');
console.log('echo test: beeping');

process.on('SIGINT', () => process.exit(130));
process.on('SIGTERM', () => process.exit(143));
