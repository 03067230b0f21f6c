// A frame as the reader addon leaves it in a Buffer: a header, then the three planes of an I420 picture.
'use strict';

const { crc32, deflateSync } = require('node:zlib');

const HEADER_BYTES = 40;

function planesOf({ height, yStride, uStride }, buffer) {
  const y = buffer.subarray(HEADER_BYTES);
  const u = y.subarray(yStride * height);
  return { y, u, v: u.subarray((uStride * height) / 2) };
}

/** From BT.601 in video range. */
function rgbAt({ y, u, v, yStride, uStride, vStride }, column, row) {
  const luma = 1.164 * (y[row * yStride + column] - 16);
  const blue = u[(row >> 1) * uStride + (column >> 1)] - 128;
  const red = v[(row >> 1) * vStride + (column >> 1)] - 128;
  return [luma + 1.596 * red, luma - 0.392 * blue - 0.813 * red, luma + 2.017 * blue];
}

function uint32(value) {
  const bytes = Buffer.alloc(4);
  bytes.writeUInt32BE(value);
  return bytes;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type), data]);
  return Buffer.concat([uint32(data.length), body, uint32(crc32(body))]);
}

function toPng(frame) {
  const { width, height } = frame;
  const rowBytes = 1 + 3 * width; // each row begins with 0, for "not filtered"
  const rows = new Uint8ClampedArray(rowBytes * height);
  for (let row = 0; row < height; row++) {
    for (let column = 0; column < width; column++)
      rows.set(rgbAt(frame, column, row), row * rowBytes + 1 + 3 * column);
  }
  const eightBitRgb = Buffer.of(8, 2, 0, 0, 0);
  return Buffer.concat([
    Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'),
    chunk('IHDR', Buffer.concat([uint32(width), uint32(height), eightBitRgb])),
    chunk('IDAT', deflateSync(rows)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

module.exports = { planesOf, toPng };
