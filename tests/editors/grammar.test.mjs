// The script grammar tokenized by a TextMate engine that editors use
// (Shiki on the Oniguruma regular expressions of TextMate and VS Code):
// every pattern compiles, and each kind of line gets its scopes.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import test from 'node:test'
import { fileURLToPath } from 'node:url'
import { createHighlighterCore } from 'shiki/core'
import { createOnigurumaEngine } from 'shiki/engine/oniguruma'

const here = path.dirname(fileURLToPath(import.meta.url))
const grammarFile = path.join(here, '../../tools/check/quillmarsh-script.tmLanguage.json')

// Each token of each line as "text=innermost scope" (without the file's scope).
async function tokens(text) {
  const grammar = JSON.parse(fs.readFileSync(grammarFile, 'utf8'))
  const highlighter = await createHighlighterCore({
    themes: [{ name: 'plain', type: 'dark', settings: [] }],
    langs: [{ ...grammar, name: 'quillmarsh' }],
    engine: createOnigurumaEngine(import('shiki/wasm')),
  })
  const lines = highlighter.codeToTokensBase(text, { lang: 'quillmarsh', theme: 'plain', includeExplanation: true })
  return lines.map((line) =>
    line.flatMap((t) => t.explanation).map((e) => {
      const scopes = e.scopes.map((s) => s.scopeName.replace(/\.quillmarsh-script$/, ''))
      return `${e.content}=${scopes.length > 1 ? scopes[scopes.length - 1] : ''}`
    }).filter((t) => !/^\s*=$/.test(t)))
}

test('each kind of script line gets its scopes', async () => {
  const script = [
    'rem the inn, setxpos 5',
    'IFLOKAL (3)=1',
    'textbox',
    'End of the trail: the creek.',
    'CloseTextBox',
    'end of the block',
    'setnpc follow',
    'ifnothing 3',
    'setframe 12 at 0.5',
  ].join('\r\n')
  assert.deepEqual(await tokens(script), [
    ['rem the inn=comment.line.rem', ',=punctuation.separator.line', 'setxpos=keyword.other.command', '5=constant.numeric'],
    ['IFLOKAL=keyword.control.conditional', '(=punctuation.separator', '3=constant.numeric',
      ')==punctuation.separator', '1=constant.numeric'],
    ['textbox=keyword.other.command'],
    ['End of the trail: the creek.=string.unquoted.text-box'],
    ['CloseTextBox=keyword.other.command'],
    ['end=keyword.control.end', ' of the block=comment.line.ignored'],
    ['setnpc=keyword.other.command', 'follow=constant.language.behaviour'],
    ['ifnothing=invalid.illegal.unknown-condition', '3=constant.numeric'],
    ['setframe=keyword.other.command', '12=constant.numeric', 'at=keyword.operator.at', '0.5=constant.numeric'],
  ])
})
