-- Neovim's own client against `scenario lsp`: the built-in train source
-- with a signal row copied and a station named "Città", opened as an author
-- opens it. Each check prints what it saw; any failure ends Neovim with
-- status 1.
local tool = os.getenv('SCENARIO_TOOL')
local folder = os.getenv('SCENARIO_FOLDER')
local train = folder .. '/Vardelia_Corvessa-.txt'

local function fail(what)
  io.stderr:write('editor_nvim: ' .. what .. '\n')
  vim.cmd('cquit 1')
end
local function check(ok, what)
  if not ok then fail(what) end
end

-- The document on disk: a signal row copied below itself, the first
-- station renamed "Città" (Windows-1252, as the documents are saved).
local f = assert(io.open(train, 'rb'))
local bytes = f:read('*a')
f:close()
local row_start = bytes:find('\nsegnale', 1, true)
local row_end = bytes:find('\n', row_start + 1, true)
local copied = bytes:sub(row_start + 1, row_end)
bytes = bytes:sub(1, row_end) .. copied .. bytes:sub(row_end + 1)
local station = bytes:find('\nstazione', 1, true)
local station_end = bytes:find('\r\n', station + 1, true)
local last_comma = station
for i = station, station_end do
  if bytes:sub(i, i) == ',' then last_comma = i end
end
bytes = bytes:sub(1, last_comma) .. 'Citt\224' .. bytes:sub(station_end)
f = assert(io.open(train, 'wb'))
f:write(bytes)
f:close()

-- The editor set up as the README tells an author: editors/neovim/scenario.lua
-- loaded, which reads the documents in Windows-1252 and starts the server.
-- What the server published is kept as it came.
vim.g.scenario_tool = tool
dofile(os.getenv('SCENARIO_PLUGIN'))
local published = {}
local arrivals = {} -- uri -> { { version =, at = } } in the order they came
local handler = vim.lsp.handlers['textDocument/publishDiagnostics']
vim.lsp.handlers['textDocument/publishDiagnostics'] = function(err, result, ctx, config)
  published[result.uri] = result.diagnostics
  arrivals[result.uri] = arrivals[result.uri] or {}
  table.insert(arrivals[result.uri], { version = result.version, at = vim.loop.hrtime() })
  return handler(err, result, ctx, config)
end

vim.cmd('edit ' .. vim.fn.fnameescape(train))
local buf = vim.api.nvim_get_current_buf()
local uri = vim.uri_from_bufnr(buf)
local lines = vim.api.nvim_buf_get_lines(buf, 0, -1, false)
local copy_line, station_line -- 0-based
for i, l in ipairs(lines) do
  if l:find('^segnale') and lines[i + 1] == l and not copy_line then copy_line = i end
  if l:find('^stazione') and l:find('Città', 1, true) then station_line = i - 1 end
end
check(copy_line and station_line, 'the edited document did not read back: ' .. vim.o.fileencoding)
check(vim.bo.fileformat == 'dos' and vim.bo.fileencoding == 'cp1252' and not vim.bo.modified,
  'read as ' .. vim.bo.fileencoding .. ' ' .. vim.bo.fileformat .. ', modified ' .. tostring(vim.bo.modified))

local function attached(b)
  for _, c in pairs(vim.lsp.buf_get_clients(b)) do
    if c.name == 'scenario' then return c end
  end
end
check(vim.wait(5000, function() return attached(buf) ~= nil end, 20), 'the server did not start')
local client = attached(buf)
local id = client.id

local function named(code)
  local found = {}
  for _, d in ipairs(published[uri] or {}) do
    if d.code == code then table.insert(found, d) end
  end
  return found
end
local function wait_for(what, cond)
  check(vim.wait(10000, cond, 20), 'timed out waiting for ' .. what)
end

-- The error at the copy, with the row that first took the cell.
wait_for('signal-cell-taken', function() return #named('signal-cell-taken') == 1 end)
local e = named('signal-cell-taken')[1]
check(e.range.start.line == copy_line, 'error at line ' .. e.range.start.line)
check(e.severity == 1 and e.source == 'scenario', 'severity or source')
check(e.relatedInformation and e.relatedInformation[1].location.uri == uri
  and e.relatedInformation[1].location.range.start.line == copy_line - 1,
  'no related row: ' .. vim.inspect(e.relatedInformation))
local shown = vim.diagnostic.get(buf, { severity = vim.diagnostic.severity.ERROR })
check(#shown >= 1 and shown[1].lnum == copy_line, 'the editor shows no error at the copy')
print('error at the copy, related row: ok')

-- Hover on the station row: the name comes back as the editor shows it.
local function hover(line, character)
  local r = client.request_sync('textDocument/hover', {
    textDocument = { uri = uri }, position = { line = line, character = character } }, 5000, buf)
  check(r and not r.err and r.result, 'hover at ' .. line .. ':' .. character)
  return r.result.contents.value
end
local h = hover(station_line, 1)
check(h:find('**stazione**', 1, true) and h:find('Città', 1, true), 'hover: ' .. h)
check(hover(copy_line, 1):find('**segnale**', 1, true), 'hover on the copy')
print('hover: ok')

-- Definition from the copy to the row that first took the cell; completion
-- at the start of a row of [segnali].
local function ask(method, line, character)
  local r = client.request_sync(method, {
    textDocument = { uri = uri }, position = { line = line, character = character } }, 5000, buf)
  check(r and not r.err and r.result, method .. ' at ' .. line .. ':' .. character)
  return r.result
end
local to = ask('textDocument/definition', copy_line, e.range.start.character)
check(to.uri == uri and to.range.start.line == copy_line - 1, 'definition: ' .. vim.inspect(to))
local labels = {}
for _, item in ipairs(ask('textDocument/completion', copy_line, 0)) do labels[item.label] = item end
check(labels['segnale'] and labels['segnale'].insertText:find('${1:', 1, true), 'completion')
print('definition and completion: ok')

-- The outline: the station "Città" under [stazioni], the signals by their
-- kilometre posts.
local r = client.request_sync('textDocument/documentSymbol', { textDocument = { uri = uri } }, 5000, buf)
check(r and r.result, 'documentSymbol')
local station_found, km_found = false, false
for _, block in ipairs(r.result) do
  for _, child in ipairs(block.children or {}) do
    if child.name == 'Città' and block.name == '[stazioni]' then station_found = true end
    if child.name:find('^segnale km %d') then km_found = true end
  end
end
check(station_found and km_found, 'outline: ' .. vim.inspect(r.result):sub(1, 400))
print('outline: ok')

-- A character with no Windows-1252 form typed after "Città": a finding at
-- its place, which Neovim shows at the right byte.
local station_text = vim.api.nvim_buf_get_lines(buf, station_line, station_line + 1, false)[1]
local col = #station_text
vim.api.nvim_buf_set_text(buf, station_line, col, station_line, col, { 'Λ' })
wait_for('no-windows-1252-form', function() return #named('no-windows-1252-form') == 1 end)
local u = named('no-windows-1252-form')[1]
check(u.range.start.line == station_line
  and u.range.start.character == vim.fn.strchars(station_text), 'UTF-16 place ' .. vim.inspect(u.range))
local byte_col
for _, d in ipairs(vim.diagnostic.get(buf)) do
  if d.lnum == station_line and d.severity == vim.diagnostic.severity.ERROR then byte_col = d.col end
end
check(byte_col == col, 'shown at byte ' .. tostring(byte_col) .. ', not ' .. col)
print('unencodable character at its place: ok')

-- Blanks typed at the end of the station's name: the quick fix applied
-- through the editor's own workspace edit takes them away again.
vim.api.nvim_buf_set_text(buf, station_line, col + #'Λ', station_line, col + #'Λ', { '  ' })
wait_for('trailing-blanks', function() return #named('trailing-blanks') == 1 end)
local fixes = client.request_sync('textDocument/codeAction', {
  textDocument = { uri = uri },
  range = named('trailing-blanks')[1].range,
  context = { diagnostics = named('trailing-blanks') },
}, 5000, buf)
check(fixes and fixes.result and #fixes.result == 1, 'code actions: ' .. vim.inspect(fixes))
vim.lsp.util.apply_workspace_edit(fixes.result[1].edit, client.offset_encoding or 'utf-16')
local fixed = vim.api.nvim_buf_get_lines(buf, station_line, station_line + 1, false)[1]
check(fixed == station_text .. 'Λ', 'after the fix: ' .. fixed)
wait_for('trailing-blanks to go', function() return #named('trailing-blanks') == 0 end)
print('quick fix applied: ok')

-- An unsaved edit removes the copy and the error goes.
vim.api.nvim_buf_set_lines(buf, copy_line, copy_line + 1, false, {})
wait_for('the error to go', function() return #named('signal-cell-taken') == 0 end)
check(vim.bo.modified, 'the buffer was saved')
print('error gone after an unsaved edit: ok')

-- Quick fixes and tags: the station's keyword misspelt, a finding tagged
-- unnecessary (its row is dropped); the preferred fix, asked with the
-- findings as Neovim keeps them and applied as Neovim applies it, brings the
-- keyword back.
local misspelt_line
for i, l in ipairs(vim.api.nvim_buf_get_lines(buf, 0, -1, false)) do
  if l:find('^stazione') and l:find('Città', 1, true) then misspelt_line = i - 1 end
end
check(misspelt_line, 'the station row is gone')
local before = vim.api.nvim_buf_get_lines(buf, misspelt_line, misspelt_line + 1, false)[1]
vim.api.nvim_buf_set_text(buf, misspelt_line, 0, misspelt_line, #'stazione', { 'stazone' })
wait_for('misspelt-keyword', function() return #named('misspelt-keyword') == 1 end)
local m = named('misspelt-keyword')[1]
check(m.tags and m.tags[1] == 1, 'no unnecessary tag: ' .. vim.inspect(m.tags))
fixes = client.request_sync('textDocument/codeAction', {
  textDocument = { uri = uri },
  range = m.range,
  context = { diagnostics = vim.lsp.diagnostic.get_line_diagnostics(buf, misspelt_line) },
}, 5000, buf)
local preferred
for _, a in ipairs(fixes and fixes.result or {}) do
  if a.kind == 'quickfix' and a.isPreferred then preferred = a end
end
check(preferred and preferred.title:find("'stazione'", 1, true), 'code actions: ' .. vim.inspect(fixes))
vim.lsp.util.apply_workspace_edit(preferred.edit, client.offset_encoding or 'utf-16')
fixed = vim.api.nvim_buf_get_lines(buf, misspelt_line, misspelt_line + 1, false)[1]
check(fixed == before, 'after the fix: ' .. fixed)
wait_for('misspelt-keyword to go', function() return #named('misspelt-keyword') == 0 end)
print('nearest keyword applied, tagged unnecessary: ok')

-- ---- Formatting (textDocument/formatting) --------------------------------
-- While the "Λ" the saved document cannot hold is there, formatting is an
-- error and the buffer stays as it is; without it, the editor's own format
-- command puts each block's rows in columns, and the saved file is what
-- `scenario fmt` makes of it.
local function format_buffer()
  if vim.lsp.buf.format then
    vim.lsp.buf.format({ bufnr = buf, id = id, timeout_ms = 10000 })
  else -- Neovim 0.7
    vim.lsp.buf.formatting_sync(nil, 10000)
  end
end
local before = vim.api.nvim_buf_get_lines(buf, 0, -1, false)
local refused = client.request_sync('textDocument/formatting', {
  textDocument = { uri = uri }, options = { tabSize = 8, insertSpaces = true } }, 10000, buf)
check(refused and refused.err and refused.err.message:find('Windows-1252', 1, true),
  'formatting was not refused: ' .. vim.inspect(refused))
pcall(format_buffer)
check(vim.deep_equal(vim.api.nvim_buf_get_lines(buf, 0, -1, false), before),
  'a refused formatting changed the buffer')
vim.api.nvim_buf_set_lines(buf, station_line, station_line + 1, false, { station_text })
format_buffer()
local after = vim.api.nvim_buf_get_lines(buf, 0, -1, false)
check(#after == #before, 'formatting changed the number of lines')
check(after[2] == 'numero vetture,            15', 'the header row: ' .. after[2])
local second_field = {}
for _, l in ipairs(after) do
  if l:find('^segnale,') then second_field[l:find('[^ ]', #'segnale,' + 1)] = true end
end
check(vim.tbl_count(second_field) == 1, 'signal rows not in columns: ' .. vim.inspect(second_field))
check(after[station_line + 1]:find('Città$'), 'the station: ' .. after[station_line + 1])
vim.cmd('write')
check(vim.bo.fileformat == 'dos', 'fileformat after formatting ' .. vim.bo.fileformat)
local out = vim.fn.system({ tool, 'fmt', '--check', train })
check(vim.v.shell_error == 0, 'scenario fmt --check after the editor formatted: ' .. out)
print('formatting applied in the editor: ok')

-- ---- Navigation: where a row lands, references, workspace symbols ----
-- The station's name as it was, the buffer saved: it builds through. Hover on the first signal row tells its
-- cell and kilometre post, which `scenario blame` on the same (saved) text
-- confirms; references from the station "Città" list the rows of both
-- documents in its area; workspace symbols find it by a query.
vim.api.nvim_buf_set_lines(buf, station_line, station_line + 1, false, { station_text })
vim.cmd('silent write')
check(not vim.bo.modified, 'the document was not saved')
-- The first signal past the line's first kilometre post (at 31100 m).
local first_signal
for i, l in ipairs(vim.api.nvim_buf_get_lines(buf, 0, -1, false)) do
  local at = tonumber(l:match('^segnale,%s*(%d+)'))
  if at and at > 31100 and not first_signal then first_signal = i - 1 end
end
local landed
wait_for('the signal row to land', function()
  local r = client.request_sync('textDocument/hover', {
    textDocument = { uri = uri }, position = { line = first_signal, character = 1 } }, 5000, buf)
  landed = r and r.result and r.result.contents.value or ''
  return landed:find('\n%- cell %d+, %d+ m, km [%d.]+: signal') ~= nil
end)
local cell, metres, km = landed:match('\n%- cell (%d+), (%d+) m, km ([%d.]+): signal')
local blamed = vim.fn.system({ tool, 'blame', folder .. '/Vardelia_linea.txt', train,
  '--cell', cell })
check(vim.v.shell_error == 0, 'blame: ' .. blamed)
check(blamed:find('cell ' .. cell .. ', ' .. metres .. ' m, km ' .. km, 1, true)
  and blamed:find('Vardelia_Corvessa-.txt:' .. (first_signal + 1) .. ': segnale', 1, true),
  'hover says cell ' .. cell .. ', blame says: ' .. blamed)
print('hover tells where the row lands: ok')

local refs = client.request_sync('textDocument/references', {
  textDocument = { uri = uri }, position = { line = station_line, character = 1 },
  context = { includeDeclaration = true } }, 5000, buf)
check(refs and refs.result and #refs.result >= 2, 'references: ' .. vim.inspect(refs))
local own, in_line = false, false
for _, l in ipairs(refs.result) do
  if l.uri == uri and l.range.start.line == station_line then own = true end
  if l.uri:find('Vardelia_linea.txt', 1, true) then in_line = true end
end
check(own and in_line, 'references: ' .. vim.inspect(refs.result):sub(1, 400))
print('references from a station: ok')

local symbols = client.request_sync('workspace/symbol', { query = 'citt' }, 5000, buf)
check(symbols and symbols.result and #symbols.result >= 1
  and symbols.result[1].name == 'Città'
  and symbols.result[1].location.range.start.line == station_line,
  'workspace symbols: ' .. vim.inspect(symbols))
print('workspace symbols: ok')
-- ---- end of navigation ----

-- ---- As the author types, in both documents: the findings are check's ----
-- The line source opened beside the train source; a boards row moved onto a
-- taken cell in the one and a signal row copied in the other, neither saved.
-- What Neovim received for each buffer is what `scenario check` reports for
-- the same texts saved in another folder, at the same places: every error,
-- and each of check's warnings.
vim.o.hidden = true -- the train source stays loaded, and attached, behind
local line_path = folder .. '/Vardelia_linea.txt'
vim.cmd('edit ' .. vim.fn.fnameescape(line_path))
local line_buf = vim.api.nvim_get_current_buf()
local line_uri = vim.uri_from_bufnr(line_buf)
check(vim.wait(5000, function() return attached(line_buf) ~= nil end, 20)
  and attached(line_buf).id == id, 'the line source has not the folder\'s server')
-- No accented letter in it: read as Windows-1252 all the same, not modified.
check(vim.bo[line_buf].fileencoding == 'cp1252' and not vim.bo[line_buf].modified,
  'the line source read as ' .. vim.bo[line_buf].fileencoding)
local function typed_over(b, after, old, new)
  local in_block = false
  for i, l in ipairs(vim.api.nvim_buf_get_lines(b, 0, -1, false)) do
    if l == after then in_block = true end
    local at = in_block and l:find(old, 1, true)
    if at then
      vim.api.nvim_buf_set_text(b, i - 1, at - 1, i - 1, at - 1 + #old, { new })
      return i - 1
    end
  end
  fail('no ' .. old .. ' after ' .. after)
end
local boards_line = typed_over(line_buf, '[cartelli]', '7300', '1000')
local train_lines = vim.api.nvim_buf_get_lines(buf, 0, -1, false)
for i, l in ipairs(train_lines) do
  if l:find('^segnale') then
    vim.api.nvim_buf_set_lines(buf, i, i, false, { l })
    break
  end
end
check(vim.bo[line_buf].modified and vim.bo[buf].modified, 'the edits were saved')
local function errors(u)
  local found = {}
  for _, d in ipairs(published[u] or {}) do
    if d.severity == 1 then table.insert(found, d) end
  end
  return found
end
wait_for('errors in both documents', function()
  local at_boards = false
  for _, d in ipairs(errors(line_uri)) do
    if d.range.start.line == boards_line then at_boards = true end
  end
  return at_boards and #named('signal-cell-taken') == 1
end)

local saved = vim.fn.tempname()
vim.fn.mkdir(saved, 'p')
local function save_copy(b, name)
  vim.api.nvim_buf_call(b, function()
    vim.cmd('silent keepalt write! ' .. vim.fn.fnameescape(saved .. '/' .. name))
  end)
end
save_copy(line_buf, 'Vardelia_linea.txt')
save_copy(buf, 'Vardelia_Corvessa-.txt')
local report = vim.fn.system({ tool, 'check', saved .. '/Vardelia_linea.txt',
  saved .. '/Vardelia_Corvessa-.txt', '--format', 'json', '--error-limit', '0',
  '--warning-limit', '0' })
check(vim.v.shell_error == 1, 'check: status ' .. vim.v.shell_error .. ': ' .. report)
vim.fn.delete(saved, 'rf')
local function place(file, line, column, name)
  return file:match('[^/]+$') .. ':' .. line .. ':' .. column .. ': ' .. name
end
local checked_errors, checked_warnings, received_errors, received_warnings = {}, {}, {}, {}
for _, x in ipairs(vim.fn.json_decode(report).diagnostics) do
  if x.location then
    local p = place(x.location.file, x.location.line, x.location.column, x.name)
    if x.severity == 'error' then checked_errors[p] = true else checked_warnings[p] = true end
  end
end
for _, u in ipairs({ uri, line_uri }) do
  for _, d in ipairs(published[u] or {}) do
    local p = place(vim.uri_to_fname(u), d.range.start.line + 1, d.range.start.character + 1, d.code)
    if d.severity == 1 then received_errors[p] = true else received_warnings[p] = true end
  end
end
local files_with_errors = {}
for p in pairs(checked_errors) do files_with_errors[p:match('^[^:]+')] = true end
check(vim.tbl_count(files_with_errors) == 2, 'check found errors in one document only: '
  .. vim.inspect(checked_errors))
check(vim.deep_equal(received_errors, checked_errors), 'errors: the editor has '
  .. vim.inspect(received_errors) .. ', check ' .. vim.inspect(checked_errors))
for p in pairs(checked_warnings) do
  check(received_warnings[p], 'the editor lacks check\'s warning ' .. p)
end
print('findings equal check\'s in both documents as the author types: ok ('
  .. vim.tbl_count(checked_errors) .. ' errors, ' .. vim.tbl_count(checked_warnings) .. ' warnings)')

-- ---- Keystroke to findings ------------------------------------------------
-- Keys typed as an author types them: a blank put after the station's name
-- and taken away again. Each time, the findings of the text the key made
-- (the warning there, then not) must come, and the time from the key to
-- their arrival is kept. The figure is printed, not judged: its budget is a
-- benchmark's (bench/editor_keystroke.sh).
vim.api.nvim_set_current_buf(buf)
local name_line
for i, l in ipairs(vim.api.nvim_buf_get_lines(buf, 0, -1, false)) do
  if l:find('^stazione') and l:find('Città', 1, true) then name_line = i end
end
check(name_line, 'the station row is gone')
local keys = {
  { typed = 'A <Esc>', blanks = 1 },
  { typed = '$x', blanks = 0 },
}
local times = {}
for round = 1, 10 do
  local k = keys[(round - 1) % 2 + 1]
  vim.api.nvim_win_set_cursor(0, { name_line, 0 })
  local before = #(arrivals[uri] or {})
  local t0 = vim.loop.hrtime()
  vim.api.nvim_feedkeys(vim.api.nvim_replace_termcodes(k.typed, true, false, true), 'xt', false)
  local tick = vim.api.nvim_buf_get_changedtick(buf)
  local came
  wait_for('the findings of keystroke ' .. round, function()
    for i = before + 1, #(arrivals[uri] or {}) do
      if (arrivals[uri][i].version or 0) >= tick then
        came = arrivals[uri][i]
        return true
      end
    end
    return false
  end)
  check(#named('trailing-blanks') == k.blanks, 'keystroke ' .. round .. ': '
    .. #named('trailing-blanks') .. ' trailing-blanks findings, not ' .. k.blanks)
  table.insert(times, (came.at - t0) / 1e6)
end
table.sort(times)
print(string.format('keystroke to findings: median %.1f ms, from %.1f to %.1f ms over %d keystrokes',
  (times[5] + times[6]) / 2, times[1], times[#times], #times))

client.stop()
check(vim.wait(5000, function() return client.is_stopped() end, 20), 'the server did not stop')
vim.cmd('qall!')
