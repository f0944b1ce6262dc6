// The blocking cross-fade from screenSnapshot to fadeTarget.
#pragma once

// type 0: 32 blended frames + the target (alpha step 8); 1: 16 + 1 (step 16); 2: 16 frames up
// to half-way (step 8, last alpha 120) and no final target frame; 3: 8 + 1 (step 32); any
// other type behaves as 1. Each frame is paced and reads the input; Esc and window messages
// are not looked at. Afterwards both images are fresh blank 640 x 480 images.
void CrossFade(int type);
