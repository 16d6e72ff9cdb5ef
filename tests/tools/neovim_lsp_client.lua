-- Neovim as the client of quillmarsh-check --lsp, set up with the Lua file
-- the tools ship: it opens a script of the demo, puts a fault into the
-- buffer (unsaved) once the first diagnostics arrive, and writes the
-- diagnostics and a hover text that then come back to $QM_LSP_OUT.
local function finish(lines, code)
  local f = io.open(vim.env.QM_LSP_OUT, 'w')
  f:write(table.concat(lines, '\n'), '\n')
  f:close()
  vim.cmd(code == 0 and 'qall!' or ('cquit ' .. code))
end
vim.defer_fn(function() finish({ 'no diagnostics came in time' }, 3) end, 10000)

local published = 0
vim.lsp.handlers['textDocument/publishDiagnostics'] = function(_, result, ctx)
  published = published + 1
  if published == 1 then
    vim.api.nvim_buf_set_lines(0, 0, 0, false, { 'setxpos 5', 'setnpc folow' })
    return
  end
  local lines = {}
  for _, d in ipairs(result.diagnostics) do
    table.insert(lines, string.format('%d %d %s', d.range.start.line + 1, d.severity, d.message))
  end
  local hover = vim.lsp.get_client_by_id(ctx.client_id).request_sync('textDocument/hover',
    { textDocument = { uri = result.uri }, position = { line = 1, character = 2 } }, 3000, 0)
  table.insert(lines, 'hover: ' .. vim.split(hover.result.contents.value, '\n')[1])
  table.insert(lines, 'filetype: ' .. vim.bo.filetype)
  finish(lines, 0)
end

vim.g.quillmarsh_check = vim.env.QM_CHECK
dofile(vim.env.QM_NVIM_SETUP)
vim.cmd('edit ' .. vim.fn.fnameescape(vim.env.QM_SCRIPT))
