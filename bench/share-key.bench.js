'use strict';

const { startHost } = require('../tests/support/host');
const { startSoundServer } = require('../tests/support/sound');
const { percentile, runFigures } = require('./figures');

/** The share of a core that the process uses on top of idling, while the receivers work on noise. */
async function listeningLoad(context) {
  const sound = await startSoundServer(context);
  await sound.send('noise', 'room', 0.1);
  const host = startHost(context, { env: sound.env });
  await host.load('uss', []);
  const extraLoads = await host.run(async ({ uss }) => {
    const SPELL_MS = 2800;
    async function loadOf(work) {
      const [cpuBefore, start] = [process.cpuUsage(), performance.now()];
      await new Promise(work);
      const { user, system } = process.cpuUsage(cpuBefore);
      return (user + system) / 1000 / (performance.now() - start);
    }

    uss.init('', 0);
    const extra = [];
    for (let round = 0; round < 5; round++) {
      const idle = await loadOf((done) => setTimeout(done, SPELL_MS));
      const listening = await loadOf((done) => {
        uss.on('USS_DATA', done);
        if (uss.ussReceive(SPELL_MS) !== 0) throw new Error('cannot listen');
      });
      extra.push(listening - idle);
    }
    return extra;
  });
  return percentile(extraLoads, 0.5);
}

module.exports = async (context) => {
  const decoded = runFigures('share-key-bench');
  return [
    { name: 'share keys decoded at -10 dB', value: decoded[-10], atLeast: 1 },
    { name: 'share keys decoded at -15 dB', value: decoded[-15], atLeast: 1 },
    { name: 'share keys decoded at -18 dB', value: decoded[-18], atLeast: 0.97 },
    { name: 'share keys decoded at -20 dB', value: decoded[-20] },
    { name: 'listening for a key, % of a core', value: 100 * (await listeningLoad(context)), atMost: 1 },
  ];
};
