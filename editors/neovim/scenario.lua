-- Scenario documents in Neovim 0.7 and later: the line sources
-- (*_linea.txt) and train sources (*-.txt) read and saved in Windows-1252
-- with CR LF line ends, and checked as they are written by `scenario lsp`,
-- one server for each folder. Put this file in ~/.config/nvim/plugin/, or
-- load it from init.lua with dofile(); vim.g.scenario_tool names the
-- program when it is not `scenario` on the PATH.
local patterns = { '*_linea.txt', '*-.txt' }
local group = vim.api.nvim_create_augroup('scenario_documents', { clear = true })

-- Read as Windows-1252 whatever the bytes, so that a document with no
-- accented letter yet is not taken for UTF-8 and saved as such.
local encodings
vim.api.nvim_create_autocmd('BufReadPre', {
  group = group,
  pattern = patterns,
  callback = function()
    encodings = vim.o.fileencodings
    vim.o.fileencodings = 'cp1252'
  end,
})
vim.api.nvim_create_autocmd('BufReadPost', {
  group = group,
  pattern = patterns,
  callback = function()
    if encodings then vim.o.fileencodings, encodings = encodings, nil end
  end,
})
-- A new document starts as the others are saved.
vim.api.nvim_create_autocmd('BufNewFile', {
  group = group,
  pattern = patterns,
  callback = function(args)
    vim.bo[args.buf].fileencoding = 'cp1252'
    vim.bo[args.buf].fileformat = 'dos'
  end,
})

local servers = {} -- folder -> client id (Neovim 0.7)
vim.api.nvim_create_autocmd({ 'BufReadPost', 'BufNewFile' }, {
  group = group,
  pattern = patterns,
  callback = function(args)
    local folder = vim.fn.fnamemodify(vim.api.nvim_buf_get_name(args.buf), ':p:h')
    -- Changes go to the server as they are typed: the server waits for a
    -- pause in the typing itself, so Neovim's own wait (150 ms by default)
    -- would only delay the findings.
    local config = { name = 'scenario', cmd = { vim.g.scenario_tool or 'scenario', 'lsp' },
                     root_dir = folder, flags = { debounce_text_changes = 0 } }
    if vim.lsp.start then -- 0.8 and later: reuses the folder's server
      vim.lsp.start(config, { bufnr = args.buf })
      return
    end
    local id = servers[folder]
    if not (id and vim.lsp.get_client_by_id(id)) then
      id = vim.lsp.start_client(config)
      servers[folder] = id
    end
    if id then vim.lsp.buf_attach_client(args.buf, id) end
  end,
})
