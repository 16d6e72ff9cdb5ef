-- Neovim (0.7 or later): the scripts of a quillmarsh game (GAME/script/*.txt)
-- get the file type "quillmarsh" and are checked by `quillmarsh-check --lsp`
-- as they are typed, with the manual's line over each keyword (K) and
-- completion of keywords, behaviours, characters and file names (Ctrl-X Ctrl-O).
-- Load it from init.lua:  dofile('/usr/share/quillmarsh/quillmarsh-check.lua')
-- vim.g.quillmarsh_check names another checker program.
local clients = {}  -- one server per game folder

vim.api.nvim_create_autocmd({ 'BufRead', 'BufNewFile' }, {
  pattern = '*/[Ss][Cc][Rr][Ii][Pp][Tt]/*.[Tt][Xx][Tt]',
  callback = function(args) vim.bo[args.buf].filetype = 'quillmarsh' end,
})

vim.api.nvim_create_autocmd('FileType', {
  pattern = 'quillmarsh',
  callback = function(args)
    -- The game folder is the parent of the script folder.
    local game = vim.fn.fnamemodify(vim.api.nvim_buf_get_name(args.buf), ':p:h:h')
    if not clients[game] then
      clients[game] = vim.lsp.start_client({
        name = 'quillmarsh-check',
        cmd = { vim.g.quillmarsh_check or 'quillmarsh-check', '--lsp' },
        root_dir = game,
      })
    end
    if clients[game] then
      vim.lsp.buf_attach_client(args.buf, clients[game])
      vim.bo[args.buf].omnifunc = 'v:lua.vim.lsp.omnifunc'
    end
  end,
})
