// Makes up bad arguments. This runs inside a host, since many of them cannot be sent there.
'use strict';

/** Numbers from 0 to below 1, the same for the same seed. */
function seededRandom(seed) {
  let state = Math.imul(seed + 1, 0x9e3779b1);
  return () => {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    return (state >>> 0) / 2 ** 32;
  };
}

const refuse = () => {
  throw new Error('refused by the argument');
};

function detachedBuffer() {
  const buffer = Buffer.alloc(64);
  structuredClone(buffer.buffer, { transfer: [buffer.buffer] });
  return buffer;
}

function revokedProxy() {
  const { proxy, revoke } = Proxy.revocable([], {});
  revoke();
  return proxy;
}

/** Of the right type. Any text may be taken for a path, so none leads out of the working directory. */
const EXTREMES = {
  string: ['', '.', 'a/b/c', 'a\0b', '%s%n{}{0', '\ud800', '😀\u202e\n', '$(x);"\'', 'x'.repeat(100_000)],
  number: [
    -1,
    0.5,
    NaN,
    Infinity,
    -Infinity,
    65_536,
    2 ** 31 - 1,
    -(2 ** 31),
    2 ** 32 - 1,
    2 ** 53,
    -(2 ** 63),
    1e308,
  ],
  boolean: [false, true],
  Buffer: [Buffer.alloc(0), Buffer.alloc(3), Buffer.alloc(8, 0xff), Buffer.alloc(1 << 20), detachedBuffer()],
};

/** In place of anything. */
const MISFITS = [
  undefined,
  null,
  'text',
  7,
  2n ** 70n,
  Symbol('misfit'),
  refuse,
  {},
  [[]],
  new Array(2 ** 32 - 1),
  new Float64Array(1),
  { toString: refuse, valueOf: refuse },
  new Proxy({}, { get: refuse, has: refuse, ownKeys: refuse }),
  Object.defineProperty([], 0, { get: refuse }),
  revokedProxy(),
];

/**
 * Calls `method` with arguments for the shapes `parameters` (see declarations.js). It may answer or throw.
 * `plausible` holds values by kind that get a call past its checks, so that the others meet an addon at work.
 */
function callBadly(method, parameters, plausible, seed) {
  const random = seededRandom(seed);
  const pick = (values) => values[Math.floor(random() * values.length)];
  const [misfitShare, extremeShare] = pick([
    [0, 0],
    [0, 0.3],
    [0, 1],
    [0.4, 0.3],
  ]);

  function make(shape) {
    if (random() < misfitShare) return pick(MISFITS);
    if (typeof shape === 'string') return pick((random() < extremeShare ? EXTREMES : plausible)[shape]);
    if (Array.isArray(shape)) return Array.from({ length: pick([0, 1, 2, 20]) }, () => make(shape[0]));
    return Object.fromEntries(Object.entries(shape).map(([name, inner]) => [name, make(inner)]));
  }

  const args = parameters.map(make);
  if (random() < misfitShare) args.length = pick([0, args.length >> 1, 100]);
  try {
    method(...args);
  } catch (error) {
    if (!(error instanceof Error)) throw error;
  }
}

module.exports = { callBadly, seededRandom };
