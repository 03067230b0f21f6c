'use strict';

const { startHost } = require('../tests/support/host');
const { startSoundServer } = require('../tests/support/sound');
const { runFigures } = require('./figures');

/** The whole process's use of a core while the receivers work on noise, one spell of listening after another. */
async function listeningLoad(context) {
  const sound = await startSoundServer(context);
  await sound.send('noise', 'room', 0.1);
  const host = startHost(context, { env: sound.env });
  await host.load('uss', []);
  return host.run(async ({ uss }) => {
    uss.init('', 0);
    const [cpuBefore, start] = [process.cpuUsage(), performance.now()];
    for (let spell = 0; spell < 4; spell++) {
      if (uss.ussReceive(2800) !== 0) throw new Error('cannot listen');
      await new Promise((resolve) => uss.on('USS_DATA', resolve));
    }
    const { user, system } = process.cpuUsage(cpuBefore);
    return (user + system) / 1000 / (performance.now() - start);
  });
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
