// The inside of a host (see host.js): loads addons and runs what the test sends.
'use strict';

/** The loaded addons, by the name of their file without "halvoran-" and ".node". */
const addons = {};

const requests = {
  load(name, file, events) {
    addons[name] = require(file);
    for (const event of events) addons[name].on(event, (...args) => process.send({ name, event, args }));
    return Object.keys(addons[name]);
  },
  call: (name, method, args) => addons[name][method](...args),
  run: (source, args) => new Function('require', `return ${source}`)(require)(addons, ...args),
};

process.on('message', async ({ id, request, args }) => {
  try {
    process.send({ id, result: await requests[request](...args) });
  } catch (error) {
    process.send({ id, error });
  }
});
process.on('disconnect', () => process.exit(0));
