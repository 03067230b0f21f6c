'use strict';

const fs = require('node:fs');

/** Writes a sine as a 16-bit mono WAV file, and answers the file's path. An amplitude of 1 is full scale. */
function writeTone(file, { hertz, seconds, amplitude = 0.25, sampleRate = 48_000 }) {
  const samples = Int16Array.from(
    { length: seconds * sampleRate },
    (_, i) => 32_767 * amplitude * Math.sin((2 * Math.PI * hertz * i) / sampleRate),
  );
  const bytesOf = (array) => Buffer.from(array.buffer);
  const chunk = (id, ...parts) => {
    const body = Buffer.concat(parts);
    return Buffer.concat([Buffer.from(id), bytesOf(Uint32Array.of(body.length)), body]);
  };
  const [pcm, channels, frameSize, bits] = [1, 1, 2, 16];
  const format = [
    Uint16Array.of(pcm, channels),
    Uint32Array.of(sampleRate, sampleRate * frameSize),
    Uint16Array.of(frameSize, bits),
  ];
  fs.writeFileSync(
    file,
    chunk(
      'RIFF',
      Buffer.from('WAVE'),
      chunk('fmt ', ...format.map(bytesOf)),
      chunk('data', bytesOf(samples)),
    ),
  );
  return file;
}

module.exports = { writeTone };
