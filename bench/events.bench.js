'use strict';

const { startHost } = require('../tests/support/host');
const { binPath } = require('../tests/support/paths');
const { percentile } = require('./figures');

/** Runs in the host: the time that a million events take one way over the time that they take the other. */
async function rateRatio({ 'events-bench': addon }) {
  const COUNT = 1_000_000;
  const time = (send) =>
    new Promise((resolve) => {
      const start = performance.now();
      let received = 0;
      send(() => ++received === COUNT && resolve(performance.now() - start));
    });
  const baseline = await time((listener) => addon.sendThroughThreadSafeFunction(COUNT, listener));
  const ours = await time((listener) => (addon.on('USER_JOIN', listener), addon.sendThroughRuntime(COUNT)));
  return baseline / ours;
}

module.exports = async (context) => {
  const host = startHost(context);
  await host.load(binPath('events-bench.node'));
  const ratios = [];
  for (let round = 0; round < 7; ++round) ratios.push(await host.run(rateRatio));
  return [
    {
      name: 'events from 4 threads, rate / Napi::ThreadSafeFunction',
      value: percentile(ratios, 0.5),
      atLeast: 2,
    },
  ];
};
