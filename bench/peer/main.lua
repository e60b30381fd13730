-- The peer: LÖVE draws a frame that the engine recorded (bench/RecordedFrame.h) with the same
-- pictures, the same quads in the same order and one sprite batch per draw call, refilled every
-- frame as an engine refills its batches. After warm-up frames it times FRAMES frames, each
-- presented, and prints one JSON line as frame_replay does (CPU time is the process's, os.clock).
-- With PNG, it also draws the frame into a canvas and writes it there.
--
--   love bench/peer FILE FRAMES [PNG]

local WARM_UP_FRAMES = 30

local function words(line)
    local list = {}
    for word in line:gmatch("%S+") do
        list[#list + 1] = word
    end
    return list
end

local function readFrame(path)
    local file = assert(io.open(path, "r"))
    assert(file:read("*l") == "hxframe 1", path .. " is no recorded frame")
    local frame = {textures = {}, calls = {}}
    for line in file:lines() do
        local kind = line:match("^(%S+)")
        if kind == "view" then
            local w = words(line)
            frame.width, frame.height = tonumber(w[2]), tonumber(w[3])
        elseif kind == "texture" then
            frame.textures[#frame.textures + 1] = line:sub(9)
        elseif kind == "call" then
            local w = words(line)
            frame.calls[#frame.calls + 1] = {texture = tonumber(w[2]), source = tonumber(w[3]),
                                             destination = tonumber(w[4]), quads = {}}
        elseif kind == "quad" then
            local w = words(line)
            local corners = {}
            for corner = 0, 3 do
                local at = 2 + corner * 8
                corners[corner + 1] = {x = tonumber(w[at]), y = tonumber(w[at + 1]), u = tonumber(w[at + 2]),
                                       v = tonumber(w[at + 3]), r = tonumber(w[at + 4]), g = tonumber(w[at + 5]),
                                       b = tonumber(w[at + 6]), a = tonumber(w[at + 7])}
            end
            local quads = frame.calls[#frame.calls].quads
            quads[#quads + 1] = corners
        end
    end
    file:close()
    return frame
end

local function loadImage(path)
    if path == "-" then
        local white = love.image.newImageData(1, 1)
        white:setPixel(0, 0, 1, 1, 1, 1)
        return love.graphics.newImage(white)
    end
    local file = assert(io.open(path, "rb"))
    local bytes = file:read("*a")
    file:close()
    return love.graphics.newImage(love.filesystem.newFileData(bytes, path))
end

-- The engine's GL blend factors as LÖVE's blend modes (pictures here carry straight alpha).
local function blendMode(call)
    if call.destination == 1 then
        return "add", "alphamultiply"
    elseif call.destination == 0 and call.source == 1 then
        return "replace", "alphamultiply"
    elseif call.destination == 0 or call.destination == 0x300 then
        return "multiply", "premultiplied"
    end
    return "alpha", "alphamultiply"
end

-- The sprite of one quad: the texel rectangle it shows and the affine map from that rectangle
-- onto the quad's corners on the screen (pixels, y down). Nil for a quad of no area.
local function spriteOf(corners, image, frame, surfaceHeight)
    local tw, th = image:getDimensions()
    local s, t, px, py = {}, {}, {}, {}
    local minU, minV, maxU, maxV = math.huge, math.huge, -math.huge, -math.huge
    for i, c in ipairs(corners) do
        s[i], t[i] = c.u * tw, c.v * th
        px[i], py[i] = c.x * love.graphics.getWidth() / frame.width, surfaceHeight - c.y * surfaceHeight / frame.height
        minU, maxU = math.min(minU, s[i]), math.max(maxU, s[i])
        minV, maxV = math.min(minV, t[i]), math.max(maxV, t[i])
    end
    -- Corners bottom left (1), bottom right (2), top left (3): two edges of the picture.
    local ds1, dt1, ds2, dt2 = s[2] - s[1], t[2] - t[1], s[3] - s[1], t[3] - t[1]
    local det = ds1 * dt2 - ds2 * dt1
    if det == 0 or maxU <= minU or maxV <= minV then
        return nil
    end
    local dx1, dy1, dx2, dy2 = px[2] - px[1], py[2] - py[1], px[3] - px[1], py[3] - py[1]
    local a = (dx1 * dt2 - dx2 * dt1) / det
    local c = (dx2 * ds1 - dx1 * ds2) / det
    local b = (dy1 * dt2 - dy2 * dt1) / det
    local d = (dy2 * ds1 - dy1 * ds2) / det
    -- Local (0, 0) of the sprite is the texel (minU, minV).
    local e = px[1] - a * (s[1] - minU) - c * (t[1] - minV)
    local f = py[1] - b * (s[1] - minU) - d * (t[1] - minV)
    local transform = love.math.newTransform()
    transform:setMatrix(a, c, 0, e, b, d, 0, f, 0, 0, 1, 0, 0, 0, 0, 1)
    local first = corners[1]
    return {quad = love.graphics.newQuad(minU, minV, maxU - minU, maxV - minV, tw, th), transform = transform,
            r = first.r / 255, g = first.g / 255, b = first.b / 255, a = first.a / 255}
end

local function prepare(frame)
    local images = {}
    for i, path in ipairs(frame.textures) do
        images[i - 1] = loadImage(path)
    end
    images[-1] = loadImage("-")
    local height = love.graphics.getHeight()
    local batches, quads, skipped = {}, 0, 0
    for _, call in ipairs(frame.calls) do
        local image = images[call.texture]
        local entry = {batch = love.graphics.newSpriteBatch(image, #call.quads, "stream"), sprites = {}}
        entry.mode, entry.alphaMode = blendMode(call)
        for _, corners in ipairs(call.quads) do
            local sprite = spriteOf(corners, image, frame, height)
            if sprite then
                entry.sprites[#entry.sprites + 1] = sprite
                quads = quads + 1
            else
                skipped = skipped + 1
            end
        end
        batches[#batches + 1] = entry
    end
    return batches, quads, skipped
end

local function paint(batches)
    love.graphics.origin()
    love.graphics.clear(0, 0, 0, 1)
    for _, entry in ipairs(batches) do
        local batch = entry.batch
        batch:clear()
        for _, sprite in ipairs(entry.sprites) do
            batch:setColor(sprite.r, sprite.g, sprite.b, sprite.a)
            batch:add(sprite.quad, sprite.transform)
        end
        love.graphics.setBlendMode(entry.mode, entry.alphaMode)
        love.graphics.draw(batch)
    end
end

local function drawFrame(batches)
    paint(batches)
    love.graphics.present()
end

local function writePng(batches, path)
    local canvas = love.graphics.newCanvas(love.graphics.getWidth(), love.graphics.getHeight())
    love.graphics.setCanvas(canvas)
    paint(batches)
    love.graphics.setCanvas()
    local file = assert(io.open(path, "wb"))
    file:write(canvas:newImageData():encode("png"):getString())
    file:close()
end

function love.run()
    local args = love.arg.parseGameArguments(arg)
    local path, frames = args[1], tonumber(args[2])
    if not path or not frames or frames <= 0 then
        io.stderr:write("usage: love bench/peer FILE FRAMES [PNG]\n")
        return function() return 2 end
    end
    local frame = readFrame(path)
    love.window.setMode(frame.width, frame.height, {vsync = 0})
    local batches, quads, skipped = prepare(frame)
    return function()
        for _ = 1, WARM_UP_FRAMES do
            love.event.pump()
            drawFrame(batches)
        end
        local cpuStart, start = os.clock(), love.timer.getTime()
        for _ = 1, frames do
            love.event.pump()
            drawFrame(batches)
        end
        local wallMs = (love.timer.getTime() - start) * 1000
        local cpuMs = (os.clock() - cpuStart) * 1000
        if args[3] then
            writePng(batches, args[3])
        end
        local _, _, _, renderer = love.graphics.getRendererInfo()
        print(string.format('{"peer": "love", "frames": %d, "frameMs": %.4f, "cpuMs": %.4f, "calls": %d, ' ..
                            '"quads": %d, "skippedQuads": %d, "gl": "%s"}', frames, wallMs / frames,
                            cpuMs / frames, #batches, quads, skipped, renderer))
        return 0
    end
end
