'use strict';

const { runFigures } = require('./figures');

module.exports = async () => {
  const figures = runFigures('logging-bench');
  return [
    { name: 'file-logger line, time / bare spdlog line', value: figures.file, atMost: 1.25 },
    { name: 'client_log_v2, time / bare deflate of its line', value: figures.store, atMost: 1.3 },
    { name: 'line for an unknown logger, allocations', value: figures.allocations, atMost: 0 },
  ];
};
