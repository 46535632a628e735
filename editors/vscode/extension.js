// Starts `scenario lsp` for the documents of the "scenario" language.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const command = vscode.workspace.getConfiguration('scenario').get('path', 'scenario');
  const server = { command, args: ['lsp'] };
  client = new LanguageClient('scenario', 'Scenario documents', server, {
    documentSelector: [{ scheme: 'file', language: 'scenario' }],
  });
  context.subscriptions.push(client);
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
