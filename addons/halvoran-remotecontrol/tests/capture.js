// Events as a viewer passes them, and records as the capture file holds them.
'use strict';

const path = require('node:path');

const capturePath = (home) => path.join(home, 'RemoteControlInputEvents.capture');

const keyEvent = (keycode, pressed) => ({
  keycode,
  pressed,
  lock_states: 0,
  caps_lock_state: false,
  num_lock_state: false,
});

const mouseEvent = (fields) => ({
  ...{ x: 0, y: 0, type: 0, button: 0, delta_x: 0, delta_y: 0 },
  ...{ wheel_delta_x: 0, wheel_delta_y: 0, wheel_ticks_x: 0, wheel_ticks_y: 0 },
  ...fields,
});

const words = (...numbers) => Buffer.from(Int32Array.from(numbers).buffer);
const floats = (...numbers) => Buffer.from(Float32Array.from(numbers).buffer);

const record = (type, payload, { delay = 0, size = payload.length } = {}) =>
  Buffer.concat([words(0xaabbccdd, delay, type, size), payload]);

const keyRecord = (keycode, pressed, header) => record(1, words(keycode, 0, pressed), header);

const mouseRecord = ({ x, y, button = 1, pressed = 0, wheel = 0 }, header) =>
  record(2, Buffer.concat([words(x, y, button, 0, pressed), floats(0, wheel, 0, 0), words(0, 0)]), header);

module.exports = { capturePath, keyEvent, mouseEvent, words, floats, record, keyRecord, mouseRecord };
