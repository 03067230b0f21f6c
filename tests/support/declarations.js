// What the addons' typings say, as TypeScript reads them.
'use strict';

const path = require('node:path');
const ts = require('typescript');
const { addonNames, typingsPath } = require('./typings');

const program = ts.createProgram(addonNames.map(typingsPath), {
  strict: true,
  target: ts.ScriptTarget.ES2022,
  module: ts.ModuleKind.Node16,
  lib: ['lib.es2022.d.ts'],
  types: ['node'],
  typeRoots: [path.dirname(path.dirname(require.resolve('@types/node/package.json')))],
});
const checker = program.getTypeChecker();

/**
 * A type as plain data: 'string', 'number', 'boolean', 'Buffer', `[element]` or `{ property: shape }`.
 * Of a union, the first member counts.
 */
function shapeOf(type) {
  if (type.flags & ts.TypeFlags.StringLike) return 'string';
  if (type.flags & ts.TypeFlags.NumberLike) return 'number';
  if (type.flags & ts.TypeFlags.BooleanLike) return 'boolean';
  if (type.isUnion()) return shapeOf(type.types[0]);
  if (type.symbol?.name === 'Buffer') return 'Buffer';
  if (checker.isArrayType(type)) return [shapeOf(checker.getTypeArguments(type)[0])];
  return Object.fromEntries(
    type.getProperties().map((it) => [it.name, shapeOf(checker.getTypeOfSymbol(it))]),
  );
}

/** `{ name: [shape of each parameter] }` for the callable ones of `symbols`. */
function signaturesOf(symbols) {
  const entries = symbols.flatMap((symbol) => {
    const [signature] = checker.getTypeOfSymbol(symbol).getCallSignatures();
    return signature
      ? [[symbol.name, signature.parameters.map((it) => shapeOf(checker.getTypeOfSymbol(it)))]]
      : [];
  });
  return Object.fromEntries(entries);
}

/** The `functions` (but for `on`) and the `events` of an addon, with the compiler's `errors`. */
function declarationsOf(name) {
  const source = program.getSourceFile(typingsPath(name));
  const exported = checker.getExportsOfModule(checker.getSymbolAtLocation(source));
  const on = exported.find((symbol) => symbol.name === 'on');
  const [events] = checker.getTypeOfSymbol(on).aliasTypeArguments;
  return {
    errors: ts
      .getPreEmitDiagnostics(program, source)
      .map((it) => ts.flattenDiagnosticMessageText(it.messageText, ' ')),
    functions: signaturesOf(
      exported.filter((symbol) => symbol !== on && symbol.flags & ts.SymbolFlags.Value),
    ),
    events: signaturesOf(events.getProperties()),
  };
}

/** A value of a shape, with `leaf(kind)` at each of its leaves. */
function valueOf(shape, leaf) {
  if (typeof shape === 'string') return leaf(shape);
  if (Array.isArray(shape)) return shape.map((element) => valueOf(element, leaf));
  return Object.fromEntries(Object.entries(shape).map(([name, inner]) => [name, valueOf(inner, leaf)]));
}

module.exports = { declarationsOf, valueOf };
