'use strict';

const stacks = new WeakMap();

/** Runs `step` when the test `t` ends, last added first, so that a process goes before its server and folders. */
function cleanUp(t, step) {
  if (!stacks.has(t)) {
    stacks.set(t, []);
    t.after(async () => {
      const errors = [];
      for (const undo of stacks.get(t).reverse()) {
        try {
          await undo();
        } catch (error) {
          errors.push(error);
        }
      }
      if (errors.length > 0) throw errors[0];
    });
  }
  stacks.get(t).push(step);
}

/**
 * Runs `body(scope)`, where `scope` stands for a test wherever support code takes one, and cleans up once
 * `body` has settled rather than at the end of a test: for many machines within one test, or outside tests.
 */
async function inScope(body) {
  const steps = [];
  try {
    return await body({ after: (step) => steps.push(step) });
  } finally {
    for (const step of steps.reverse()) await step();
  }
}

module.exports = { cleanUp, inScope };
