-- The peer engine's window: no vsync (frames as fast as they go), no sound or joystick.
function love.conf(t)
    t.identity = "hxgame-peer"
    t.window.title = "hxgame peer frame"
    t.window.width = 1280
    t.window.height = 800
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
end
