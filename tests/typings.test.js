// Holds each addon's index.d.ts against the addon itself.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { declarationsOf, valueOf } = require('./support/declarations');
const { startHost } = require('./support/host');
const { addonNames, declaredEvents, typingsPath } = require('./support/typings');

const VALID = { string: '', number: 0, boolean: false, Buffer: Buffer.alloc(8) };
const NEEDED = { string: /string/, number: /integer|number/, boolean: /Boolean/, Buffer: /Buffer/ };

/** For each leaf of the parameters: arguments that are valid but for that leaf, and the leaf's kind. */
function* spoiledCalls(parameters) {
  for (let spoiled = 0; ; ++spoiled) {
    let leaves = 0;
    let kind;
    const args = valueOf(parameters, (leaf) => (leaves++ === spoiled ? void (kind = leaf) : VALID[leaf]));
    if (!kind) return;
    yield { args, kind };
  }
}

/** `{ NAME: [kind of each field] }` of the events in an addon's sources. Only plain types have a kind. */
function eventsInSources(name) {
  const folder = path.dirname(typingsPath(name));
  const files = fs.readdirSync(folder, { recursive: true }).filter((file) => /\.(h|cpp)$/.test(file));
  const code = files.map((file) => fs.readFileSync(path.join(folder, file), 'utf8')).join('');
  const kinds = { 'std::string': 'string', bool: 'boolean', int64_t: 'number', double: 'number' };
  const events = [...code.matchAll(/NECTRA_(?:FRAME_)?EVENT\(\w+,\s*"(\w+)"([^;]*);/g)].map(
    ([, event, fields]) => [
      event,
      [...fields.matchAll(/\(([^()]+),\s*\w+\)/g)].map(([, type]) => kinds[type]),
    ],
  );
  return { ...Object.fromEntries(events), LOG: ['string', 'string'], THROW_ERROR: ['string', 'string'] };
}

for (const name of addonNames) {
  test(`the typings of ${name} match its exports, their parameters and its events`, async (t) => {
    const { errors, functions, events } = declarationsOf(name);
    assert.deepEqual(errors, []);

    const host = startHost(t);
    const addon = await host.load(name);
    const exported = await host.run((addons, which) => Object.keys(addons[which]), name);
    assert.deepEqual([...Object.keys(functions), 'on'].sort(), exported.sort());

    // A bad argument is refused before the function runs, so this has no effect on the addon.
    for (const [method, parameters] of Object.entries(functions)) {
      for (const { args, kind } of spoiledCalls(parameters)) {
        await assert.rejects(addon[method](...args), { name: 'TypeError', message: NEEDED[kind] }, method);
      }
    }

    const sent = eventsInSources(name);
    assert.deepEqual(Object.keys(events).sort(), Object.keys(sent).sort());
    assert.deepEqual(declaredEvents(name).sort(), Object.keys(sent).sort());
    for (const [event, shapes] of Object.entries(events)) {
      assert.deepEqual(
        shapes,
        sent[event].map((kind, index) => kind ?? shapes[index] ?? 'missing'),
        event,
      );
    }
  });
}
