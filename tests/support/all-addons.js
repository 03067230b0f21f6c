// All addons as a client starts them.
'use strict';

const { randomUUID } = require('node:crypto');
const { addonNames } = require('./typings');

const plainInit = (addon, logs) => addon.init(logs, 0);

/** The addons that start in a way of their own. */
const INITS = {
  crashnotify: (addon) => addon.setClientCrashNotify(0),
  remotecontrol: async (addon, logs) => (await addon.CreateClient(0, logs), addon.CreateHost(logs)),
  'rtc-client': (addon, logs) => addon.initNativeLogger('viewer', logs, 0),
  vireo: (addon, logs) => addon.init(randomUUID(), logs, 'server', true, 0),
  widget: (addon, logs) => addon.initSDK(logs, 0),
};

/** Initialises the loaded addon `name`. Its host needs a `privateCrashQueue`. */
const initAddon = (host, name, addon) => (INITS[name] ?? plainInit)(addon, host.home);

/** Loads every addon into `host`, then initialises each, and answers them by name. */
async function startAllAddons(host) {
  const addons = {};
  for (const name of addonNames) addons[name] = await host.load(name);
  for (const name of addonNames) await initAddon(host, name, addons[name]);
  return addons;
}

module.exports = { initAddon, startAllAddons };
