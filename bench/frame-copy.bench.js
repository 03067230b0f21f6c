'use strict';

const { runFigures } = require('./figures');

module.exports = async () => {
  const cost = runFigures('frame-copy-bench');
  return [
    { name: 'writing a 1080p frame / memcpy', value: cost.write, atMost: 1.15 },
    { name: 'reading a 1080p frame / memcpy', value: cost.read, atMost: 1.15 },
    { name: 'writing it scrambled / memcpy', value: cost.writeScrambled, atMost: 1.35 },
    { name: 'reading it scrambled / memcpy', value: cost.readScrambled, atMost: 1.35 },
  ];
};
