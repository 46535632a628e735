// The TextMate grammar of editors/vscode, run by the tokenizer VS Code
// uses (vscode-textmate over vscode-oniguruma) on the built-in documents:
// every block line is a section, every row's first field its keyword, each
// whole-number field a number and every other field text.
//
//   node grammar_check.mjs GRAMMAR DOCUMENT...
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import oniguruma from 'vscode-oniguruma';
import textmate from 'vscode-textmate';

const require = createRequire(import.meta.url);
const [grammarPath, ...documents] = process.argv.slice(2);
const wasm = readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm')).buffer;
await oniguruma.loadWASM(wasm);
const registry = new textmate.Registry({
  onigLib: Promise.resolve({
    createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
    createOnigString: (s) => new oniguruma.OnigString(s),
  }),
  loadGrammar: async () =>
    textmate.parseRawGrammar(readFileSync(grammarPath, 'utf8'), grammarPath),
});
const grammar = await registry.loadGrammar('source.scenario');

const problems = [];
const seen = { section: 0, keyword: 0, number: 0, text: 0 };
const has = (token, scope) => token.scopes.some((s) => s.startsWith(scope));
for (const path of documents) {
  const text = new TextDecoder('windows-1252').decode(readFileSync(path));
  let state = textmate.INITIAL;
  text.split(/\r\n|\r|\n/).forEach((line, n) => {
    const r = grammar.tokenizeLine(line, state);
    state = r.ruleStack;
    const tokens = r.tokens.map((t, i) => {
      const end = i + 1 < r.tokens.length ? r.tokens[i + 1].startIndex : line.length;
      return { start: t.startIndex, end, text: line.slice(t.startIndex, end), scopes: t.scopes };
    });
    const where = `${path}:${n + 1}: ${line}`;
    const body = line.trim();
    if (body === '' || body.startsWith('(') || body.startsWith('#')) return;
    const first = tokens.find((t) => t.text.trim() !== '');
    if (body.startsWith('[')) {
      if (!has(first, 'entity.name.section')) problems.push(`${where}: no section`);
      else seen.section++;
      return;
    }
    const keyword = line.split(',')[0].trim();
    if (first.text.trim() !== keyword || !has(first, 'keyword.other.row'))
      problems.push(`${where}: '${keyword}' is not the keyword`);
    else seen.keyword++;
    // Each field after the keyword: a number or text, as a whole.
    const fields = line.split(',').slice(1);
    let at = line.indexOf(',') + 1;
    for (const field of fields) {
      const start = at + (field.length - field.trimStart().length);
      at += field.length + 1;
      if (field.trim() === '') continue;
      // The token the field starts in holds the whole field.
      const token = tokens.find((t) => t.start <= start && start < t.end);
      const whole = token && token.text.trim() === field.trim();
      const expected = /^-?[0-9]+$/.test(field.trim()) ? 'constant.numeric' : 'string.unquoted';
      if (!whole || !has(token, expected)) {
        problems.push(`${where}: '${field.trim()}' is not ${expected}`);
      } else {
        seen[expected === 'constant.numeric' ? 'number' : 'text']++;
      }
    }
  });
}
// A line begun with "#" is a comment, whatever it holds.
for (const line of ['# stazione provvisoria, 5400', '   #']) {
  const first = grammar.tokenizeLine(line, textmate.INITIAL).tokens[0];
  if (!has(first, 'comment.line')) problems.push(`'${line}' is not a comment`);
}
for (const [what, count] of Object.entries(seen)) {
  if (count === 0) problems.push(`no ${what} seen: the documents were not read`);
}
if (problems.length > 0) {
  console.error(problems.slice(0, 20).join('\n'));
  process.exit(1);
}
console.log(`grammar: ${seen.section} sections, ${seen.keyword} keywords, ${seen.number} numbers, ${seen.text} texts`);
